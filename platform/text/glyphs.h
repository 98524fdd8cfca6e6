// glyphs.h -- the debug text's font: one 8 x 16 glyph of one bit per pixel for each of the codes
// 32 to 127. The table is generated at build time (tools/font/makeglyphs.cpp).
#pragma once

#include <cstdint>

constexpr int GLYPHWIDTH = 8;
constexpr int GLYPHHEIGHT = 16;
constexpr int FIRSTGLYPH = 32;
constexpr int LASTGLYPH = 127;
constexpr int GLYPHCOUNT = LASTGLYPH - FIRSTGLYPH + 1;

// GLYPHS[code - FIRSTGLYPH]: 16 rows of one byte, the bottom row first (as glBitmap takes them),
// bit 7 the leftmost pixel.
extern const uint8_t GLYPHS[GLYPHCOUNT][GLYPHHEIGHT];
