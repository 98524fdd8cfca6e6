// frame.cpp -- one game frame.
#include "shell/frame.h"

#include "physics/physics.h"
#include "platform/display.h"
#include "render/bar.h"
#include "render/camera.h"
#include "render/world.h"
#include "shell/screens.h"

void gameframe(LevelEnd levelend) {
  // ox is the map's scroll as the camera found it: before this frame's scroll, and before a death
  // resets mapx.
  const int ox = setcamera();
  ballrules();
  drawworld(ox, VIEWZOFF);
  drawbar(VIEWZOFF);
  if (levelend == LevelEnd::Test) checklevelend();
  Flip(1);
}
