// main.cpp -- the game's entry: start-up in its order, then the frame loop.
#include "shell/shell.h"

#include "editor/autotile.h"
#include "mapfile/mapfile.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/system.h"
#include "render/bar.h"
#include "render/camera.h"
#include "render/tpoly.h"
#include "render/world.h"
#include "shell/grids.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "shell/tiles.h"

namespace {

// Set by the first entry of main; never cleared.
int started = 0;

// One game frame. zoff moves every z the drawing steps draw; ox is the map's scroll, taken from
// mapx by the camera before this frame's scroll (and before a death resets mapx).
void frame() {
  int zoff = -384;
  int ox = setcamera();
  floorbounce();
  pickorbs();    // from here the velocities are one hundredth of their value
  moveball();    // the 130 sub-steps
  updateball();  // full velocities again; death, steering, friction and gravity
  drawworld(ox, zoff);
  drawbar(zoff);
  checklevelend();  // past the level's end this shows the ending and never returns
  Flip(1);
}

}  // namespace

int tiltball::main() {
  if (started) return 0;
  started = 1;

  // Start-up.
  showintros();
  openplaydisplay();
  loadtiles();
  TPoly::Initialise();
  SeedRnd(MilliSecs());
  creategrids();
  loadmap();
  ShowMouse();
  createtilematrix();
  filltilematrix();
  loadsounds();  // hides the pointer again and starts the music

  // The frame loop: Escape is tested before every frame, the first one included.
  while (KeyHit(KEY_ESCAPE) == 0) frame();
  return 0;
}
