// jpeg.h -- JPEG decoding through libjpeg-turbo into 8-bit RGBA pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct TPixmap;

// True when bytes begin with a JPEG start-of-image marker and the next marker's first byte.
bool IsJPEG(const uint8_t* bytes, size_t size);

// Decodes a whole JPEG file held in bytes into out (8-bit RGBA, opaque, rows from the top). The
// size is read from the header and checked against the picture limits before any pixel memory is
// taken; anything libjpeg only warns about (a file cut short, corrupt data) counts as damage.
// False with why set ("damaged JPEG picture (...)") otherwise; out is then empty. A JPEG never
// carries alpha.
bool DecodeJPEG(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why);
