// cells.h -- the grids' cells by world position and by cell index.
//
// By world position (x, z), as the ball's rules read and write them: the cell is (x / 64, z / 64),
// each division truncating toward zero. By cell index (cx, cz), as the editor's fitting does. A
// cell outside the 250 x 12 grid reads 0 and is never written, either way.
#pragma once

#include "level/level.h"

// True when cell (cx, cz) lies inside the 250 x 12 grid.
inline bool incell(int cx, int cz) {
  return cx >= 0 && cx < GRIDWIDTH && cz >= 0 && cz < GRIDHEIGHT;
}

// Cell values at world position (x, z).
int heightat(int x, int z);
int mapat(int x, int z);
int stateat(int x, int z);

// Store value's low 16 (map) or 8 (state) bits at world position (x, z). Both give 0.
int setmapat(int value, int x, int z);
int setstateat(int value, int x, int z);

// The height of cell (cx, cz).
int cellheight(int cx, int cz);

// Store value's low 16 bits into cell (cx, cz) of map or front.
void setcellmap(int value, int cx, int cz);
void setcellfront(int value, int cx, int cz);
