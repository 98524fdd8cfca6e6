// grids.cpp -- the level grids and the shared start-up objects.
#include "shell/grids.h"

#include <cstring>

// Being of static storage, every grid reads all zeros even before creategrids runs.
uint16_t map[GRIDWIDTH][GRIDHEIGHT];
uint8_t height[GRIDWIDTH][GRIDHEIGHT];
uint16_t front[GRIDWIDTH][GRIDHEIGHT];
uint8_t blocked[GRIDWIDTH][GRIDHEIGHT];
uint8_t state[GRIDWIDTH][GRIDHEIGHT];
uint8_t timer[GRIDWIDTH][GRIDHEIGHT];

int MAPWIDTH = 200;
int MAPHEIGHT = 12;

std::shared_ptr<TImage> tiles;
int tiles_tex[TILECOUNT];
std::shared_ptr<TSound> fx[8];
std::shared_ptr<TChannel> ballc;
std::shared_ptr<TChannel> bonusc;

void creategrids() {
  // sizeof covers the whole two-dimensional array, every column and row.
  std::memset(map, 0, sizeof map);
  std::memset(height, 0, sizeof height);
  std::memset(front, 0, sizeof front);
  std::memset(blocked, 0, sizeof blocked);
  std::memset(state, 0, sizeof state);
  std::memset(timer, 0, sizeof timer);
}

int heightat(int x, int z) {
  // The division truncates toward zero, so x from -1 to -63 gives cell 0, not -1: positions just
  // left of or before the grid read column or row 0.
  int cx = x / CELLSIZE, cz = z / CELLSIZE;
  return incell(cx, cz) ? height[cx][cz] : 0;
}

int mapat(int x, int z) {
  int cx = x / CELLSIZE, cz = z / CELLSIZE;
  return incell(cx, cz) ? map[cx][cz] : 0;
}

int stateat(int x, int z) {
  int cx = x / CELLSIZE, cz = z / CELLSIZE;
  return incell(cx, cz) ? state[cx][cz] : 0;
}

int setmapat(int value, int x, int z) {
  int cx = x / CELLSIZE, cz = z / CELLSIZE;
  // Only the low 16 bits are stored: 65537 stores 1 and -1 stores 65535.
  if (incell(cx, cz)) map[cx][cz] = static_cast<uint16_t>(value & 0xFFFF);
  return 0;
}

int setstateat(int value, int x, int z) {
  int cx = x / CELLSIZE, cz = z / CELLSIZE;
  // Only the low 8 bits are stored: 256 stores 0 and 258 stores 2 (CRUMBLED).
  if (incell(cx, cz)) state[cx][cz] = static_cast<uint8_t>(value & 0xFF);
  return 0;
}
