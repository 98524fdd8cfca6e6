// image.cpp -- RGBA float pictures, blending and PNG writing through libpng.
#include "tools/art/image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

Colour withalpha(Colour c, float alpha) {
  c.a *= alpha;
  return c;
}

Colour mix(Colour a, Colour b, float t) {
  return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

Colour shade(Colour c, float k) {
  return Colour{c.r * k, c.g * k, c.b * k, c.a};
}

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

// Straight-alpha source-over: the result alpha is sa + da(1 - sa), and each channel is the source
// weighted by sa plus the destination weighted by da(1 - sa), divided by that alpha. For example,
// c at alpha 0.5 over an opaque pixel gives alpha 1 and each channel halfway between the two.
void Image::blend(int x, int y, Colour c, float coverage) {
  if (!inside(x, y)) return;
  // Clamping keeps a coverage above 1 from making the source more than fully opaque.
  float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (sa <= 0) return;
  Colour& d = pixels_[index(x, y)];
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) {
    d = Colour{0, 0, 0, 0};
    return;
  }
  float dw = d.a * (1 - sa);
  d.r = (c.r * sa + d.r * dw) / oa;
  d.g = (c.g * sa + d.g * dw) / oa;
  d.b = (c.b * sa + d.b * dw) / oa;
  d.a = oa;
}

// Destination pixels that fall outside this image are dropped by blend's inside check, so src may
// hang over any edge.
void Image::draw(const Image& src, int x, int y) {
  for (int sy = 0; sy < src.height(); sy++)
    for (int sx = 0; sx < src.width(); sx++) blend(x + sx, y + sy, src.get(sx, sy));
}

// Any part of the region that lies outside this image stays transparent, the new picture's default
// fill.
Image Image::crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int cy = 0; cy < h; cy++)
    for (int cx = 0; cx < w; cx++)
      if (inside(x + cx, y + cy)) out.set(cx, cy, get(x + cx, y + cy));
  return out;
}

namespace {

// Clamps, then rounds to the nearest step: 0.5 gives 127.5, which rounds to 128.
uint8_t tobyte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// libpng reports errors by longjmp: keep it to this function, whose state needs no unwinding.
bool encodepng(png_structp png, png_infop info, FILE* file, int width, int height, bool alpha,
               png_bytep* rows) {
  // setjmp returns nonzero when libpng jumps back after an error; the caller still destroys the
  // structs and closes the file.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 7);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

// The order is open, create the libpng structs, convert to bytes, encode, destroy, close; a
// failure at any step returns false.
bool Image::writepng(const std::string& path, bool alpha) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Either creation can fail; both structs are released and the file closed before returning.
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  const int channels = alpha ? 4 : 3;
  // Bytes are row-major with channels bytes per pixel and no row padding, so each row starts at y
  // * width * channels.
  std::vector<uint8_t> bytes(static_cast<size_t>(width_) * height_ * channels);
  for (int y = 0; y < height_; y++) {
    for (int x = 0; x < width_; x++) {
      Colour c = get(x, y);
      uint8_t* p = &bytes[(static_cast<size_t>(y) * width_ + x) * channels];
      // A fully transparent pixel carries no colour: black keeps the file small.
      bool clear = alpha && tobyte(c.a) == 0;
      p[0] = clear ? 0 : tobyte(c.r);
      p[1] = clear ? 0 : tobyte(c.g);
      p[2] = clear ? 0 : tobyte(c.b);
      if (alpha) p[3] = tobyte(c.a);
    }
  }
  std::vector<png_bytep> rows(height_);
  // The row pointers point into bytes, which must stay alive until encoding ends.
  for (int y = 0; y < height_; y++) rows[y] = &bytes[static_cast<size_t>(y) * width_ * channels];
  bool ok = encodepng(png, info, file, width_, height_, alpha, rows.data());
  png_destroy_write_struct(&png, &info);
  // A failed close also counts as a failed write, since buffered data is flushed there.
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

// std::exit runs no destructors of the caller's local objects.
void toolfail(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::exit(1);
}
