// png_fixture.cpp -- PNG files made by tests, written with libpng.
#include "tests/support/png_fixture.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Channels per pixel for a PNG colour type. Any type not listed, 6 among them, counts as 4.
int Channels(int colour_type) {
  switch (colour_type) {
    case 0:
    case 3:
      return 1;
    case 4:
      return 2;
    case 2:
      return 3;
    default:
      return 4;
  }
}

// libpng's write callback appends each chunk of output to the string that EncodePNG passed in as
// the io pointer.
void Append(png_structp png, png_bytep data, size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// The error handler aborts, so libpng never returns to EncodePNG after an error.
void Fail(png_structp, png_const_charp message) {
  std::fprintf(stderr, "png fixture: %s\n", message);
  std::abort();
}

// Packs one row of samples at the fixture's bit depth, big-endian, most significant bits first.
std::vector<uint8_t> PackRow(const PngDesc& s, int y) {
  const int per_row = s.width * Channels(s.colour_type);
  // The row's bits are rounded up to whole bytes: three 2-bit grey samples are 6 bits, which take
  // 1 byte.
  std::vector<uint8_t> row((size_t(per_row) * s.bit_depth + 7) / 8, 0);
  for (int i = 0; i < per_row; i++) {
    const unsigned v = s.samples[size_t(y) * per_row + i];
    if (s.bit_depth == 16) {
      row[2 * i] = uint8_t(v >> 8);
      row[2 * i + 1] = uint8_t(v);
    } else if (s.bit_depth == 8) {
      row[i] = uint8_t(v);
    } else {
      // Below 8 bits, sample i starts i * depth bits from the byte's top. At depth 2, sample 1
      // shifts left by 8 - 2 - 2 = 4. Each value must fit in bit_depth bits.
      const int bit = i * s.bit_depth;
      row[bit / 8] |= uint8_t(v << (8 - s.bit_depth - bit % 8));
    }
  }
  return row;
}

}  // namespace

// The header goes in first, then the palette and transparency, then the packed rows; png_write_png
// writes all of these at once.
std::string EncodePNG(const PngDesc& s) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, Append, nullptr);
  // Level 1 trades file size for speed.
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bit_depth, s.colour_type,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // The palette bytes are read in triples, and a trailing partial triple is ignored.
  for (size_t i = 0; i + 2 < s.palette.size(); i += 3)
    palette.push_back(png_color{s.palette[i], s.palette[i + 1], s.palette[i + 2]});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  std::vector<png_byte> alphas;
  png_color_16 colour{};
  if (!s.trns.empty()) {
    // For palette images each trns value is cut to a byte as that entry's alpha. Otherwise trns[0]
    // is the transparent grey or red, and green and blue are set only when three values are given.
    if (s.colour_type == 3) {
      for (uint16_t a : s.trns) alphas.push_back(png_byte(a));
      png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
    } else {
      colour.gray = s.trns[0];
      colour.red = s.trns[0];
      if (s.trns.size() >= 3) {
        colour.green = s.trns[1];
        colour.blue = s.trns[2];
      }
      png_set_tRNS(png, info, nullptr, 0, &colour);
    }
  }
  // png_set_rows keeps only pointers, so the packed rows must outlive png_write_png.
  std::vector<std::vector<uint8_t>> rows;
  for (int y = 0; y < s.height; y++) rows.push_back(PackRow(s, y));
  std::vector<png_bytep> pointers;
  for (auto& r : rows) pointers.push_back(r.data());
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The default 8-bit depth from PngDesc applies; only the colour type differs from RGBAPNG.
std::string RGBPNG(int width, int height, const std::vector<uint8_t>& rgb) {
  PngDesc s;
  s.width = width;
  s.height = height;
  s.colour_type = 2;
  s.samples.assign(rgb.begin(), rgb.end());
  return EncodePNG(s);
}

std::string RGBAPNG(int width, int height, const std::vector<uint8_t>& rgba) {
  PngDesc s;
  s.width = width;
  s.height = height;
  s.colour_type = 6;
  s.samples.assign(rgba.begin(), rgba.end());
  return EncodePNG(s);
}
