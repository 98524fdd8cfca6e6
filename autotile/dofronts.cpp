// dofronts.cpp -- fitting the front faces along a painted cell's row and the ground tiles in
// front of and beside it.
#include "autotile/autotile.h"
#include "level/cells.h"

namespace {

// Cells outside the grid read height 0 and are never written: column MAPWIDTH lies outside the
// grid when the level is 250 columns wide.

// The ground tiles beside and diagonally in front of [x, z] when its right neighbour is not at
// the painted height h.
void dosides(int x, int z, int h) {
  if (cellheight(x + 1, z) == 0) {
    int side = GROUNDSIDE;
    if (z > 0 && cellheight(x + 1, z - 1) == h) {
      side = GROUNDSIDECORNER;
    } else if (z > 0 && cellheight(x, z - 1) == h) {
      side = GROUNDSIDEBACK;
    }
    setcellmap(side, x + 1, z);
  }
  if (cellheight(x + 1, z + 1) == 0) setcellmap(GROUNDCORNER, x + 1, z + 1);
}

}  // namespace

int dofronts(int x, int z) {
  if (z >= GRIDHEIGHT - 1) return 0;  // the last row has no cell in front of it
  const int h = cellheight(x, z);
  const int first = x - 1 > 1 ? x - 1 : 1;
  const int last = x + 1 < MAPWIDTH - 1 ? x + 1 : MAPWIDTH - 1;
  for (int i = first; i <= last; i++) {
    const bool left = cellheight(i - 1, z) == h;
    const bool right = cellheight(i + 1, z) == h;
    const bool ground = i == x && cellheight(x, z + 1) == 0;
    if (left && right) {
      setcellfront(FRONTMIDDLE, i, z);
    } else if (left) {
      setcellfront(FRONTRIGHTEND, i, z);
    } else if (right) {
      setcellfront(FRONTLEFTEND, i, z);
    }
    if (ground) {
      setcellmap(left ? GROUNDFRONTJOINED : GROUNDFRONT, x, z + 1);
      if (!right) dosides(x, z, h);
    }
  }
  return 0;
}
