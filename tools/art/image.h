// image.h -- the content tools' picture: straight-alpha RGBA floats, source-over blending and
// PNG writing.
#pragma once

#include <string>
#include <vector>

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Colour {
  float r = 0, g = 0, b = 0, a = 1;
};

// c with its alpha multiplied by alpha.
Colour withalpha(Colour c, float alpha);
// The colour t of the way from a to b (alpha included).
Colour mix(Colour a, Colour b, float t);
// c with red, green and blue multiplied by k (alpha kept).
Colour shade(Colour c, float k);

class Image {
 public:
  Image(int width, int height, Colour fill = Colour{0, 0, 0, 0});

  int width() const { return width_; }
  int height() const { return height_; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  Colour get(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, Colour c) {
    if (inside(x, y)) pixels_[index(x, y)] = c;
  }
  // Source-over of c at (x, y) with its alpha scaled by coverage; nothing outside.
  void blend(int x, int y, Colour c, float coverage = 1.0f);
  // Source-over of the whole of src with its top-left corner at (x, y).
  void draw(const Image& src, int x, int y);
  // The w x h region at (x, y) as a picture of its own.
  Image crop(int x, int y, int w, int h) const;

  // Writes 8-bit RGBA, or RGB when alpha is false; false when the file cannot be written.
  bool writepng(const std::string& path, bool alpha) const;

 private:
  size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  int width_, height_;
  std::vector<Colour> pixels_;
};

// Prints message and a line end to standard error and exits with status 1.
[[noreturn]] void toolfail(const std::string& message);
