// dofronts.cpp -- fitting the front faces along a painted cell's row and the ground tiles in
// front of and beside it.
#include "editor/autotile.h"
#include "level/cells.h"

namespace {

// Cells outside the grid read height 0 and are never written: column MAPWIDTH lies outside
// the grid when the level is 250 columns wide.
int heightof(int x, int z) {
  return incell(x, z) ? height[x][z] : 0;
}

void setfront(int value, int x, int z) {
  if (incell(x, z)) front[x][z] = static_cast<uint16_t>(value & 0xFFFF);
}

void setmap(int value, int x, int z) {
  if (incell(x, z)) map[x][z] = static_cast<uint16_t>(value & 0xFFFF);
}

// The ground tiles beside and diagonally in front of [x, z] when its right neighbour is not at
// the painted height h.
void dosides(int x, int z, int h) {
  if (heightof(x + 1, z) == 0) {
    int side = 183;
    if (z > 0 && heightof(x + 1, z - 1) == h) {
      side = 197;
    } else if (z > 0 && heightof(x, z - 1) == h) {
      side = 146;
    }
    setmap(side, x + 1, z);
  }
  if (heightof(x + 1, z + 1) == 0) setmap(199, x + 1, z + 1);
}

}  // namespace

int dofronts(int x, int z) {
  if (z >= 11) return 0;
  const int h = heightof(x, z);
  const int first = x - 1 > 1 ? x - 1 : 1;
  const int last = x + 1 < MAPWIDTH - 1 ? x + 1 : MAPWIDTH - 1;
  for (int i = first; i <= last; i++) {
    const bool left = heightof(i - 1, z) == h;
    const bool right = heightof(i + 1, z) == h;
    const bool ground = i == x && heightof(x, z + 1) == 0;
    if (left && right) {
      setfront(44, i, z);
    } else if (left) {
      setfront(46, i, z);
    } else if (right) {
      setfront(43, i, z);
    }
    if (ground) {
      setmap(left ? 195 : 194, x, z + 1);
      if (!right) dosides(x, z, h);
    }
  }
  return 0;
}
