// picture.h -- the picture types every reader, the textures and the backends share: pixels,
// cells, flags and the limits a decoder checks a header against.
#pragma once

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

// Limits, far above any picture the game needs: a file of more bytes is refused by its size
// before it is read; a picture wider or higher than MAXPICTURESIDE, or of more pixels than
// MAXPICTUREPIXELS (64 MiB of RGBA), by its header before any pixel memory is taken.
constexpr long long MAXPICTUREBYTES = 256LL << 20;
constexpr long long MAXPICTURESIDE = 16384;
constexpr long long MAXPICTUREPIXELS = 1LL << 24;

// "" for a picture of width x height within the limits; otherwise what is wrong, naming the
// limit ("is 20000 x 10 pixels, above the limit of 16384 pixels a side").
std::string PictureSizeFault(long long width, long long height);
