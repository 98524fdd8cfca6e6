// image.h -- pictures: loading (recognised by content: PNG, BMP, JPEG, TGA), masking, cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/image/picture.h"

// Pictures are recognised by their content, whatever their names: PNG (libpng), BMP (SDL2),
// JPEG (libjpeg-turbo) and TGA (SDL2_image), tried in that order; TGA, which has no signature,
// last and only when its header holds together. A picture that carries alpha (a PNG with an
// alpha channel or transparency information, a BMP with an alpha mask, a TGA with alpha bits)
// keeps it; in one without, masking makes each pure black pixel transparent, colouring it with
// the average of its non-black neighbours inside its cell.
// A failed load gives null and leaves the reason in LoadError(): "file is missing",
// "not a regular file", "too large (N bytes)", "not a picture this game can read",
// "damaged PNG picture (...)", "holds only N cells of WxH, M needed", "out of memory" ...
constexpr char NOTAPICTURE[] = "not a picture this game can read";

// The picture at path as one cell; null when the file is missing or unreadable.
std::shared_ptr<TImage> LoadImage(const std::string& path, int flags = AUTOIMAGEFLAGS);

// The picture at path cut into cells of cellwidth x cellheight in reading order, sheet cell
// first + k becoming cell k; null when the file is missing or unreadable or holds fewer than
// first + count whole cells.
std::shared_ptr<TImage> LoadAnimImage(const std::string& path, int cellwidth, int cellheight,
                                      int first, int count, int flags = AUTOIMAGEFLAGS);

// LoadImage's work on a whole file already held in bytes.
std::shared_ptr<TImage> DecodeImage(const uint8_t* bytes, size_t size, int flags = AUTOIMAGEFLAGS);

// Whether decoding these bytes calls SDL: a BMP or a TGA picture. The others (PNG, JPEG, and
// what is no picture) are decoded without a single SDL function.
bool DecodesWithSdl(const uint8_t* bytes, size_t size);

// LoadAnimImage's work on a whole file already held in bytes.
std::shared_ptr<TImage> DecodeAnimImage(const uint8_t* bytes, size_t size, int cellwidth,
                                        int cellheight, int first, int count,
                                        int flags = AUTOIMAGEFLAGS);

// Cell size of an image.
int ImageWidth(const std::shared_ptr<TImage>& image);
int ImageHeight(const std::shared_ptr<TImage>& image);
