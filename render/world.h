// world.h -- the frame step that draws the level, the ball and its shadow and scrolls the view.
#pragma once

// Tile-sheet cells of the ball, the orb sprite and the shadow.
constexpr int BALLCELL = 135;
constexpr int ORBCELL = 137;
constexpr int SHADOWCELL = 151;

// Draws, in order: the ball when it is falling below the floor height; the level's columns 0 to
// MAPWIDTH (never past the grid's last) at x = 64 * column + ox, rows 0 to 10 with every z moved
// by zoff, advancing the crumble timers on the way (a touched crumbling tile sinks 4 a frame and
// crumbles once its timer passes 100; every other visited cell's timer is 0); then scrolls mapx
// by 1 up to MAPWIDTH * 64 - GraphicsWidth(); then the shadow and, unless drawn first, the ball.
// Cells whose tile value names no sheet cell are left out. Writes timer, state and mapx.
void drawworld(int ox, int zoff);
