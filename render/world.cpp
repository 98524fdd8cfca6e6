// world.cpp -- world drawing: level cells, crumble timer, scroll, shadow and ball.
#include "render/world.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "level/assets.h"
#include "platform/display.h"
#include "render/texrect.h"

namespace {

constexpr int CRUMBLESTEP = 4;
constexpr int CRUMBLELIMIT = 100;
constexpr int TAKENORBCELL = 230;
constexpr int LASTDRAWNROW =
    GRIDHEIGHT - 2;             // the last row, 11, is only read: as the cell in front
constexpr int FULLFACEROW = 9;  // from this row on a raised face is drawn whole

// Heights in world units. A block's top lies STEPHEIGHT above the floor per step of height.
constexpr int STEPHEIGHT = 32;
constexpr int LOWFACETOP = STEPHEIGHT;  // a low face runs from here down to the floor
constexpr int RAISEDFACETOP = 64;       // a raised face's upper edge, whatever its height
constexpr int ORBTOP = 80;              // the orb sprite stands from here
constexpr int ORBBOTTOM = 16;           // down to here, across the middle of its cell
constexpr int CRUMBLELIFT = 1;          // a crumbling top lies one unit higher and nearer
constexpr float SHADOWY = 2.0f;         // the shadow lies flat this high,
constexpr float SHADOWNEARER = 2.0f;    // and this much nearer than the ball
constexpr float SHADOWABOVE = 8.0f;     // drawn while the ball is higher than this
constexpr float BALLHALF = CELLSIZE / 2;

void drawball(int zoff) {
  TexRect(tiles, BALLCELL, ballx - BALLHALF - mapx, bally - BALLHALF, ballz + zoff,
          ballx + BALLHALF - mapx, bally + BALLHALF, ballz + zoff);
}

void drawshadow(int zoff) {
  TexRect(tiles, SHADOWCELL, ballx - BALLHALF - mapx, SHADOWY,
          ballz - BALLHALF + zoff + SHADOWNEARER, ballx + BALLHALF - mapx, SHADOWY,
          ballz + BALLHALF + zoff + SHADOWNEARER);
}

// Advances the crumble timer of a visited cell.
void crumble(int i, int j) {
  if (state[i][j] == TOUCHED && map[i][j] == CRUMBLETILE) {
    timer[i][j] = uint8_t(timer[i][j] + CRUMBLESTEP);
    if (timer[i][j] > CRUMBLELIMIT) state[i][j] = CRUMBLED;
  } else {
    timer[i][j] = 0;
  }
}

// A cell's front face (when its height calls for one), then its top: the top is drawn over the
// face, and a masked texel writes depth all the same, so the order shows.
void drawcell(int i, int j, float x0, float x1, int zoff) {
  const int h = height[i][j];
  const int ahead = height[i][j + 1];
  const float z0 = float(CELLSIZE * j + zoff);
  const float z1 = float(CELLSIZE * (j + 1) + zoff);

  if (h == 1 && ahead == 0) {
    TexRect(tiles, front[i][j] - 1, x0, LOWFACETOP, z1, x1, 0, z1);
  } else if (h > 1 && ahead < h) {
    const int face = j >= FULLFACEROW ? STEPHEIGHT * h : STEPHEIGHT * (h - ahead);
    TexRect(tiles, front[i][j] - 1, x0, RAISEDFACETOP, z1, x1, float(RAISEDFACETOP - face), z1);
  }

  const int tile = map[i][j];
  if (tile == 0 || state[i][j] == CRUMBLED) return;
  const float top = float(STEPHEIGHT * h);
  if (tile == CRUMBLETILE) {
    const float sunk = float(STEPHEIGHT * h + CRUMBLELIFT - timer[i][j]);
    TexRect(tiles, CRUMBLETILE, x0, sunk, z0 + CRUMBLELIFT, x1, sunk, z1 + CRUMBLELIFT);
    return;
  }
  const bool taken = tile == ORBTILE && state[i][j] == TOUCHED;
  TexRect(tiles, taken ? TAKENORBCELL : tile - 1, x0, top, z0, x1, top, z1);
  if (tile == ORBTILE && state[i][j] == UNTOUCHED) {
    glDisable(GL_DEPTH_TEST);
    TexRect(tiles, ORBCELL, x0, ORBTOP, z0 + CELLSIZE / 2, x1, ORBBOTTOM, z0 + CELLSIZE / 2);
    glEnable(GL_DEPTH_TEST);
  }
}

}  // namespace

void drawworld(int ox, int zoff) {
  const int width = MAPWIDTH;
  const bool early = falling != 0 && bally < FLOORY;
  if (early) drawball(zoff);

  const int last = std::min(width, GRIDWIDTH - 1);
  for (int i = 0; i <= last; i++) {
    const float x0 = float(int64_t(CELLSIZE) * i + ox);
    const float x1 = float(int64_t(CELLSIZE) * (i + 1) + ox);
    for (int j = 0; j <= LASTDRAWNROW; j++) {
      crumble(i, j);
      drawcell(i, j, x0, x1, zoff);
    }
  }

  const int64_t limit = int64_t(width) * CELLSIZE - GraphicsWidth();
  mapx = mapx + 1.0f;
  mapx = float(std::min(double(limit), double(mapx)));

  if (bally > SHADOWABOVE) drawshadow(zoff);
  if (!early) drawball(zoff);
}
