// colour.cpp -- colours and packed colours.
#include "render/colour.h"

#include <algorithm>

#include "platform/display.h"
#include "render/truncate.h"

std::shared_ptr<colour> colour::def(double r, double g, double b) {
  auto c = std::make_shared<colour>();
  c->r = r;
  c->g = g;
  c->b = b;
  return c;
}

int colour::setcls() {
  // Each channel is truncated toward zero, so a red of 127.9 is handed on as 127.
  SetClsColor(truncint(r), truncint(g), truncint(b));
  return 0;
}

int colour::set() {
  SetColor(truncint(r), truncint(g), truncint(b));
  return 0;
}

int32_t packRGBA(const std::shared_ptr<colour>& col, float alpha) {
  double r = 255.0, g = 255.0, b = 255.0;
  if (col) {
    r = col->r;
    g = col->g;
    b = col->b;
  }
  // An alpha of 0.5 gives 127.5, which truncates to 127; an alpha below 0 gives 0 and one above 1
  // gives 255.
  const double a = std::min(std::max(0.0, double(alpha) * 255.0), 255.0);
  // The channels are shifted but not masked, so each must already lie within 0 to 255 to stay in
  // its own byte.
  const uint32_t packed = uint32_t(truncint(a)) << 24 | uint32_t(truncint(r)) << 16 |
                          uint32_t(truncint(g)) << 8 | uint32_t(truncint(b));
  return int32_t(packed);
}
