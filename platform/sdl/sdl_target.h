// sdl_target.h -- where a display's frames are drawn: straight into the window when it has the
// display's size, else into an offscreen picture of that size that each presentation scales
// into the window, aspect kept, with black bars around it. Without framebuffer objects the
// frames are drawn straight into their place on the window.
#pragma once

#include <GL/gl.h>

#include "platform/sdl/sdl_letterbox.h"

class FrameTarget {
 public:
  // With the display's context current: frames of width x height (with a depth buffer when
  // depth is set) for a drawable of drawable_w x drawable_h pixels.
  void Open(int width, int height, int drawable_w, int drawable_h, bool depth);
  // With the context still current, before it goes.
  void Close();

  // Around the buffer swap: fits the picture into the window, then goes back to drawing it.
  void BeforeSwap();
  void AfterSwap();

  // Where the picture lies on the drawable.
  const Letterbox& Box() const { return box_; }

 private:
  bool LoadFunctions();

  int width_ = 0;
  int height_ = 0;
  int drawable_w_ = 0;
  int drawable_h_ = 0;
  bool offscreen_ = false;
  Letterbox box_;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
};
