// image.h -- pictures: loading (recognised by content; PNG through libpng), masking, cells.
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

// Pictures are recognised by their content (PNG). A picture that carries alpha (an alpha channel
// or transparency information) keeps it; in one without, masking makes each pure black pixel
// transparent, colouring it with the average of its non-black neighbours inside its cell.
// A failed load gives null and leaves the reason in LoadError(): "file is missing",
// "not a PNG picture", "damaged PNG picture (...)", "holds only N cells of WxH, M needed" ...

// The picture at path as one cell; null when the file is missing or unreadable.
std::shared_ptr<TImage> LoadImage(const std::string& path, int flags = AUTOIMAGEFLAGS);

// The picture at path cut into cells of cellwidth x cellheight in reading order, sheet cell
// first + k becoming cell k; null when the file is missing or unreadable or holds fewer than
// first + count whole cells.
std::shared_ptr<TImage> LoadAnimImage(const std::string& path, int cellwidth, int cellheight,
                                      int first, int count, int flags = AUTOIMAGEFLAGS);

// LoadAnimImage's work on a whole file already held in bytes.
std::shared_ptr<TImage> DecodeAnimImage(const uint8_t* bytes, size_t size, int cellwidth,
                                        int cellheight, int first, int count,
                                        int flags = AUTOIMAGEFLAGS);

// Cell size of an image.
int ImageWidth(const std::shared_ptr<TImage>& image);
int ImageHeight(const std::shared_ptr<TImage>& image);
