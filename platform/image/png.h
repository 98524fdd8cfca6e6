// png.h -- PNG decoding through libpng into 8-bit RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TPixmap;

// True when bytes begin with the PNG signature.
bool IsPNG(const uint8_t* bytes, size_t size);

// Decodes a whole PNG file held in bytes into out (8-bit RGBA, rows from the top). Grey, palette,
// 16-bit and interlaced files are converted; alpha tells whether the file carries alpha (an alpha
// channel or transparency information). False with why set ("damaged PNG picture (...)") when the
// bytes cannot be decoded; out is then empty.
bool DecodePNG(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why);
