// png_fixture.h -- PNG files made by tests: any colour type, bit depth and interlacing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngDesc {
  int width = 1;
  int height = 1;
  int colour_type = 2;  // as PNG numbers them: 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<uint16_t> samples;  // row by row, each pixel's channels (a palette index for 3)
  std::vector<uint8_t> palette;   // RGB triples
  std::vector<uint16_t> trns;     // palette alphas, or the transparent grey / RGB colour
};

// The PNG file's bytes.
std::string EncodePNG(const PngDesc& desc);

// An 8-bit RGB (no alpha) or RGBA picture from interleaved bytes; fast compression.
std::string RGBPNG(int width, int height, const std::vector<uint8_t>& rgb);
std::string RGBAPNG(int width, int height, const std::vector<uint8_t>& rgba);
