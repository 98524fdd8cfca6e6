// startup.cpp -- the game's start-up steps, in their order.
#include "shell/shell.h"

#include "autotile/autotile.h"
#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/display.h"
#include "platform/system.h"
#include "render/tpoly.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "shell/tiles.h"

void tiltball::startup() {
  showintros();
  // The sounds and the tile sheet decode in the background while the play display opens.
  startsounds();
  starttiles();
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
}
