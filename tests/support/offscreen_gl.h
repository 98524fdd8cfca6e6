// offscreen_gl.h -- a real OpenGL compatibility context without a window or an X server: an EGL
// pbuffer on Mesa's software renderer, for tests and benchmarks of real drawing.
#pragma once

#include <cstdint>
#include <string>

class OffscreenGL {
 public:
  OffscreenGL() = default;
  ~OffscreenGL();
  OffscreenGL(const OffscreenGL&) = delete;
  OffscreenGL& operator=(const OffscreenGL&) = delete;

  // Makes a width x height context with an RGBA colour buffer and a depth buffer current. False
  // with Error() saying why when none can be made.
  bool Open(int width, int height);
  const std::string& Error() const { return error_; }
  // glFinish, then the pixel at column x and row y counted from the top, as 0xRRGGBBAA.
  uint32_t Pixel(int x, int y);
  // Shows the frame (a pbuffer keeps it) and waits until it is drawn.
  void Present();

 private:
  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::string error_;
};
