// tga.h -- TGA decoding through SDL2_image into 8-bit RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TPixmap;

// TGA has no signature: true when bytes begin with a TGA header whose fields hold together (an
// image type SDL2_image reads, a colour map that fits, a size, a pixel depth and a descriptor a
// TGA can have, the file long enough for its header, identification and colour map).
bool IsTGA(const uint8_t* bytes, size_t size);

// Decodes a whole TGA file held in bytes into out (8-bit RGBA, rows from the top), after checking
// the header's size against the picture limits. alpha tells whether the descriptor gives alpha
// bits. False with why set ("damaged TGA picture (...)") otherwise; out is then empty.
bool DecodeTGA(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why);
