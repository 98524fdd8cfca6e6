// main.cpp -- the game's entry: start-up in its order, then the frame loop.
#include "shell/shell.h"

#include "editor/autotile.h"
#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/system.h"
#include "render/tpoly.h"
#include "shell/frame.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "shell/tiles.h"

namespace {

// Set by the first entry of main; never cleared.
int started = 0;

}  // namespace

int tiltball::main() {
  if (started) return 0;
  started = 1;

  // Start-up.
  showintros();
  startsounds();  // they decode in the background while the play display opens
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
  while (KeyHit(KEY_ESCAPE) == 0) gameframe();
  return 0;
}
