// pixel_near.h -- a real-GL test's check of one pixel read back as 0xRRGGBBAA.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

// The pixel's red, green and blue are each within tolerance of (r, g, b).
inline testing::AssertionResult PixelNear(uint32_t pixel, double r, double g, double b,
                                          double tolerance = 2.0) {
  const int got[3] = {int(pixel >> 24), int(pixel >> 16 & 255), int(pixel >> 8 & 255)};
  const double want[3] = {r, g, b};
  for (int c = 0; c < 3; c++)
    if (std::abs(got[c] - want[c]) > tolerance)
      return testing::AssertionFailure() << "(" << got[0] << ", " << got[1] << ", " << got[2]
                                         << ") instead of (" << r << ", " << g << ", " << b << ")";
  return testing::AssertionSuccess();
}
