// bar.h -- the bottom bar: the left strip, the label, the icon and the orb count.
#pragma once

// Tile-sheet cells of the bar.
constexpr int STRIPCELL = 136;  // each of the 11 cells down the left edge
constexpr int LABELCELL = 152;  // first of the 7 label cells
constexpr int ICONCELL = 216;   // first of the 2 icon cells
constexpr int DIGITCELL = 218;  // the digit 0; 1 to 5 follow, 6 to 9 are cells 234 to 237

// The glyph cell of digit d (0 to 9).
int digitcell(int d);

// Turns the depth test off (until the next frame's camera) and draws the bar flat at y 0, every
// z moved by zoff: 20 fixed quads, then the orb count as one glyph below 10 and as tens and units
// from 10 on. Counts above 99 show 99.
void drawbar(int zoff);
