// resetlevel.cpp -- the start of a new attempt at the level.
#include <cstring>

#include "level/level.h"
#include "physics/physics.h"

int resetlevel() {
  orbs = 0;
  ballx = BALLSTARTX;
  bally = BALLSTARTY;
  ballz = BALLSTARTZ;
  ballxv = 0.0f;
  ballyv = 0.0f;
  ballzv = 0.0f;
  mapx = 0.0f;
  // Every crumbling tile whole and every orb back; the level itself stays as it is.
  std::memset(state, 0, sizeof state);
  std::memset(timer, 0, sizeof timer);
  falling = 0;
  return 0;
}
