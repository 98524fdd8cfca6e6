// autotile.cpp -- the editor's autotile set and the fitting of floor tiles around a cell.
#include "autotile/autotile.h"
#include "level/cells.h"

int current_autotile = 0;
int autotiles = 2;

int evaluate(int x, int z) {
  // A centre further out than one cell has no block cell inside the grid; leaving first also
  // keeps x + dx and z + dz from overflowing.
  if (x < -1 || x > GRIDWIDTH || z < -1 || z > GRIDHEIGHT) return 0;
  // Every store keeps the cell in the current set, so no store changes a later test: the
  // outcome is as if every cell were tested on the map as it stood on entry.
  for (int dx = -1; dx <= 1; dx++) {
    for (int dz = -1; dz <= 1; dz++) {
      const int cx = x + dx, cz = z + dz;
      if (!incell(cx, cz)) continue;
      for (int k = 0; k < PATTERNCOUNT; k++) {
        if (tile_matrix[k] && tile_matrix[k]->test(cx, cz)) {
          map[cx][cz] = static_cast<uint16_t>((k + 1 + PATTERNCOUNT * current_autotile) & 0xFFFF);
        }
      }
    }
  }
  return 0;
}
