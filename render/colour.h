// colour.h -- the RGB colour object and the packed colour every quad vertex carries.
#pragma once

#include <cstdint>
#include <memory>

// Red, green and blue on a scale of 0 to 255; a new colour is black.
class colour {
 public:
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;

  // A new colour holding r, g and b unchanged (neither clamped nor rounded).
  static std::shared_ptr<colour> def(double r, double g, double b);
  // Hands the colour, each channel truncated, to the 2-D drawing as its clear colour. Gives 0.
  int setcls();
  // Hands it to the 2-D drawing as its drawing colour. Gives 0.
  int set();
};

// The packed colour of col (null: white) at opacity alpha: alpha in bits 24 to 31 (alpha x 255
// clamped to 0..255 and truncated), red 16 to 23, green 8 to 15, blue 0 to 7 (each truncated,
// not clamped). Opaque white is all bits set (-1).
int32_t packRGBA(const std::shared_ptr<colour>& col, float alpha);
