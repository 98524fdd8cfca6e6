// scene.h -- a view of the level grids as the game shows them (tops shifted up by their height,
// front faces below them, orbs floating over their bases), drawn from tile sheet cells for the
// title pictures.
#pragma once

#include "tools/art/image.h"

// Draws columns 0 to columns - 1 and rows 0 to last (10 in the game, which reads row 11's height
// for row 10's faces; 11 for a picture that fills its bottom too) of the grids with column 0's
// left edge at x and row 0's far edge at y.
void drawscene(Image& out, const Image& sheet, int columns, int last, int x, int y);

// Draws sheet cell n scaled to size x size with its top-left corner at (x, y).
void drawcell(Image& out, const Image& sheet, int n, int x, int y, int size = 64);
