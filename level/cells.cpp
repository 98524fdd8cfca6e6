// cells.cpp -- cell accessors by world position and by cell index.
#include "level/cells.h"

// Division truncates toward zero, so x = -10 gives cell 0 and reads column 0's height, not the 0
// given outside the grid.
int heightat(int x, int z) {
  return cellheight(x / CELLSIZE, z / CELLSIZE);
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
  setcellmap(value, x / CELLSIZE, z / CELLSIZE);
  return 0;
}

int setstateat(int value, int x, int z) {
  int cx = x / CELLSIZE, cz = z / CELLSIZE;
  // Only the low 8 bits are kept: a value of 258 stores 2.
  if (incell(cx, cz)) state[cx][cz] = static_cast<uint8_t>(value & 0xFF);
  return 0;
}

int cellheight(int cx, int cz) {
  return incell(cx, cz) ? height[cx][cz] : 0;
}

// setmapat writes through this, so a cell outside the grid is skipped there too.
void setcellmap(int value, int cx, int cz) {
  if (incell(cx, cz)) map[cx][cz] = static_cast<uint16_t>(value & 0xFFFF);
}

void setcellfront(int value, int cx, int cz) {
  if (incell(cx, cz)) front[cx][cz] = static_cast<uint16_t>(value & 0xFFFF);
}
