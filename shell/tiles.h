// tiles.h -- the tile sheet and one OpenGL texture per cell, made once at start-up.
#pragma once

// Starts decoding "graphics/tileset2.png" in the background, so that it is ready by the time
// loadtiles takes it; returns at once. A fault in the file shows only in loadtiles.
void starttiles();

// Takes the sheet starttiles began (beginning it now if it did not): "graphics/tileset2.png" masked
// as 256 cells of 64 x 64 into tiles and makes each cell's texture into tiles_tex, in cell order,
// leaving the 2-D texture binding as it was. Needs the play display's OpenGL context. A sheet that
// is missing, unreadable or short of 256 cells ends the program with a line naming the file and the
// problem.
void loadtiles();
