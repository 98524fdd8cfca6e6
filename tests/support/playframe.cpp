// playframe.cpp -- a frame of the real frame steps, with the recorded drawing let go.
#include "tests/support/playframe.h"

#include "physics/physics.h"
#include "platform/display.h"
#include "render/bar.h"
#include "render/camera.h"
#include "render/world.h"
#include "tests/support/recording_gl.h"

void playframe() {
  const int zoff = -384;
  int ox = setcamera();
  floorbounce();
  pickorbs();
  moveball();
  updateball();
  drawworld(ox, zoff);
  drawbar(zoff);
  Flip(1);
  recgl::ClearCalls();
}
