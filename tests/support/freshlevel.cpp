// freshlevel.cpp -- an empty level and a fresh attempt.
#include "tests/support/freshlevel.h"

#include "level/level.h"
#include "physics/physics.h"

void freshlevel() {
  creategrids();
  MAPWIDTH = STARTMAPWIDTH;
  MAPHEIGHT = GRIDHEIGHT;
  resetlevel();
}
