// picture_fixture.h -- BMP, TGA and JPEG files made by tests from RGBA pixels (rows from the top).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where a BMP keeps its bit fields: none (the plain 40-byte header, BI_RGB); a version 4 header
// whose fields give the alpha, or give none; or three colour fields just after a 40-byte header,
// where the pixels follow them.
enum class BMPFields { NONE, V4ALPHA, V4NOALPHA, AFTERHEADER };

// A BMP of 24 bits (the pixels' alpha dropped) or 32 bits. A 32-bit pixel's fourth byte is
// written with its alpha whether or not the fields say it is one. Rows bottom up, or top down.
std::string BMPFile(int width, int height, const std::vector<uint8_t>& rgba, int bits,
                    BMPFields fields = BMPFields::NONE, bool topdown = false);

// A true-colour TGA of 24 or 32 bits, rows from the top, alphabits in its descriptor (8 for a
// 32-bit picture with alpha, 0 without), plain or run-length encoded.
std::string TGAFile(int width, int height, const std::vector<uint8_t>& rgba, int bits,
                    int alphabits, bool rle = false);

// A baseline JPEG of the pixels' colours (alpha dropped), through libjpeg-turbo.
std::string JPEGFile(int width, int height, const std::vector<uint8_t>& rgba, int quality = 95);
