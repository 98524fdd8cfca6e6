// bmp.h -- BMP decoding through SDL2's own reader into 8-bit RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TPixmap;

// True when bytes begin with "BM".
bool IsBMP(const uint8_t* bytes, size_t size);

// Decodes a whole BMP file held in bytes into out (8-bit RGBA, rows from the top). The size is
// read from the header and checked against the picture limits before SDL takes any pixel memory.
// alpha tells whether the header gives an alpha mask: only then is the fourth byte of a 32-bit
// BMP its alpha. False with why set ("damaged BMP picture (...)") otherwise; out is then empty.
bool DecodeBMP(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why);
