// sdl_letterbox.cpp -- fitting the game's picture into a drawable of another size.
#include "platform/sdl/sdl_letterbox.h"

#include <cmath>

Letterbox FitPicture(int picture_w, int picture_h, int drawable_w, int drawable_h) {
  Letterbox box;
  // Any size of zero or less leaves the box all zeros, so PictureFromDrawable then answers (0, 0)
  // for every point.
  if (picture_w <= 0 || picture_h <= 0 || drawable_w <= 0 || drawable_h <= 0) return box;
  // Compare the two aspects exactly, in integers.
  if (static_cast<long long>(drawable_w) * picture_h <=
      static_cast<long long>(drawable_h) * picture_w) {
    box.w = drawable_w;
    box.h = static_cast<int>(static_cast<long long>(drawable_w) * picture_h / picture_w);
  } else {
    // The drawable is relatively wider, so the height fills it. Example: 320x200 in 1920x1080
    // gives 384000 > 345600, so h is 1080, w is 1080*320/200 = 1728, x is (1920-1728)/2 = 96 and y
    // is 0.
    box.h = drawable_h;
    box.w = static_cast<int>(static_cast<long long>(drawable_h) * picture_w / picture_h);
  }
  box.x = (drawable_w - box.w) / 2;
  box.y = (drawable_h - box.h) / 2;
  return box;
}

namespace {

int Clamp(double v, int hi) {
  if (!(v >= 0)) return 0;  // also NaN
  if (v >= hi) return hi - 1;
  return static_cast<int>(v);
}

}  // namespace

void PictureFromDrawable(const Letterbox& box, int picture_w, int picture_h, double px, double py,
                         int* x, int* y) {
  if (box.w <= 0 || box.h <= 0) {
    *x = 0;
    *y = 0;
    return;
  }
  *x = Clamp(std::floor((px - box.x) * picture_w / box.w), picture_w);
  *y = Clamp(std::floor((py - box.y) * picture_h / box.h), picture_h);
}
