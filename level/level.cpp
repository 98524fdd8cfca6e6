// level.cpp -- the game's state and the grids' zero fill.
#include "level/level.h"

#include <cstring>

// As globals these are zero at program load, before any creategrids call; each grid holds
// GRIDWIDTH x GRIDHEIGHT = 3000 cells.
uint16_t map[GRIDWIDTH][GRIDHEIGHT];
uint8_t height[GRIDWIDTH][GRIDHEIGHT];
uint16_t front[GRIDWIDTH][GRIDHEIGHT];
uint8_t blocked[GRIDWIDTH][GRIDHEIGHT];
uint8_t state[GRIDWIDTH][GRIDHEIGHT];
uint8_t timer[GRIDWIDTH][GRIDHEIGHT];

int MAPWIDTH = STARTMAPWIDTH;
int MAPHEIGHT = GRIDHEIGHT;

float ballx = BALLSTARTX, bally = BALLSTARTY, ballz = BALLSTARTZ;
float ballxv = 0.0f, ballyv = 0.0f, ballzv = 0.0f;
int falling = 0;
int orbs = 0;

float mapx = 0.0f;

int world = 1;
int stage = 1;

void creategrids() {
  // sizeof on the array gives its whole size in bytes: map's 3000 uint16_t cells clear 6000 bytes.
  std::memset(map, 0, sizeof map);
  std::memset(height, 0, sizeof height);
  std::memset(front, 0, sizeof front);
  std::memset(blocked, 0, sizeof blocked);
  std::memset(state, 0, sizeof state);
  std::memset(timer, 0, sizeof timer);
}
