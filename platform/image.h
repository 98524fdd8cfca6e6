// image.h -- pictures: loading (recognised by content: PNG, BMP, JPEG, TGA), masking, cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A block of pixels: RGBA, 8 bits per component, rows from the top, no padding.
struct TPixmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4 bytes
};

// Image flags.
constexpr int MASKEDIMAGE = 1;      // black becomes transparent in pictures without alpha
constexpr int FILTEREDIMAGE = 2;    // smoothed when drawn scaled
constexpr int AUTOIMAGEFLAGS = -1;  // masked and filtered

// A picture of one or more cells of equal size; pixmaps holds each cell's own copy.
struct TImage {
  int width = 0;   // cell width
  int height = 0;  // cell height
  int flags = 0;
  std::vector<std::shared_ptr<TPixmap>> pixmaps;
};

// Pictures are recognised by their content, whatever their names: PNG (libpng), BMP (SDL2),
// JPEG (libjpeg-turbo) and TGA (SDL2_image), tried in that order; TGA, which has no signature,
// last and only when its header holds together. A picture that carries alpha (a PNG with an
// alpha channel or transparency information, a BMP with an alpha mask, a TGA with alpha bits)
// keeps it; in one without, masking makes each pure black pixel transparent, colouring it with
// the average of its non-black neighbours inside its cell.
// A failed load gives null and leaves the reason in LoadError(): "file is missing",
// "not a regular file", "too large (N bytes)", "not a picture this game can read",
// "damaged PNG picture (...)", "holds only N cells of WxH, M needed" ...
constexpr char NOTAPICTURE[] = "not a picture this game can read";

// Limits, far above any picture the game needs: a file of more bytes is refused by its size
// before it is read; a picture wider or higher than MAXPICTURESIDE, or of more pixels than
// MAXPICTUREPIXELS (64 MiB of RGBA), by its header before any pixel memory is taken.
constexpr long long MAXPICTUREBYTES = 256LL << 20;
constexpr long long MAXPICTURESIDE = 16384;
constexpr long long MAXPICTUREPIXELS = 1LL << 24;

// "" for a picture of width x height within the limits; otherwise what is wrong, naming the
// limit ("is 20000 x 10 pixels, above the limit of 16384 pixels a side").
std::string PictureSizeFault(long long width, long long height);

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
