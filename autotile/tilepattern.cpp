// tilepattern.cpp -- making a 3 x 3 autotile pattern and testing a cell's neighbourhood with it.
#include "autotile/autotile.h"
#include "level/cells.h"

std::shared_ptr<tile_pattern> tile_pattern::set(int a, int b, int c, int d, int e, int f, int g,
                                                int h) {
  auto p = std::make_shared<tile_pattern>();
  p->pattern[0][0] = a;
  p->pattern[1][0] = b;
  p->pattern[2][0] = c;
  p->pattern[0][1] = d;
  p->pattern[1][1] = 1;
  p->pattern[2][1] = e;
  p->pattern[0][2] = f;
  p->pattern[1][2] = g;
  p->pattern[2][2] = h;
  return p;
}

int tile_pattern::test(int x, int z) const {
  // The centre is tested like its neighbours and an outside cell is never joined, so a centre
  // outside the grid fails at its own position whatever the others give.
  if (!incell(x, z)) return 0;
  const int centreheight = height[x][z];
  for (int dx = -1; dx <= 1; dx++) {
    for (int dz = -1; dz <= 1; dz++) {
      const int cx = x + dx, cz = z + dz;
      int joined = 0;
      if (cx >= 0 && cx < GRIDWIDTH && cz >= 0 && cz < GRIDHEIGHT &&
          height[cx][cz] == centreheight && (map[cx][cz] - 1) / PATTERNCOUNT == current_autotile &&
          map[cx][cz] > 0) {
        joined = 1;
      }
      const int p = pattern[dx + 1][dz + 1];
      if (joined != p && p != 2) return 0;
    }
  }
  return 1;
}
