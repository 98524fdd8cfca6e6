// picture_fixture.h -- BMP, TGA and JPEG files made by tests from RGBA pixels (rows from the top).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A BMP of 24 bits (the pixels' alpha dropped) or 32 bits. A 32-bit one with alphamask has a
// version 4 header whose bit fields give the alpha; without, the plain header, where the fourth
// byte is reserved (written with the pixel's alpha all the same). Rows bottom up, or top down.
std::string BMPFile(int width, int height, const std::vector<uint8_t>& rgba, int bits,
                    bool alphamask = false, bool topdown = false);

// A true-colour TGA of 24 or 32 bits, rows from the top, alphabits in its descriptor (8 for a
// 32-bit picture with alpha, 0 without), plain or run-length encoded.
std::string TGAFile(int width, int height, const std::vector<uint8_t>& rgba, int bits,
                    int alphabits, bool rle = false);

// A baseline JPEG of the pixels' colours (alpha dropped), through libjpeg-turbo.
std::string JPEGFile(int width, int height, const std::vector<uint8_t>& rgba, int quality = 95);
