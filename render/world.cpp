// world.cpp -- world drawing: level cells, crumble timer, scroll, shadow and ball.
#include "render/world.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>

#include "level/assets.h"
#include "level/level.h"
#include "platform/display.h"
#include "render/texrect.h"

namespace {

constexpr int CRUMBLESTEP = 4;
constexpr int CRUMBLELIMIT = 100;
constexpr int TAKENORBCELL = 230;
constexpr int LASTROW = 10;  // row 11 is only read, as the cell in front of row 10

void drawball(int zoff) {
  TexRect(tiles, BALLCELL, ballx - 32 - mapx, bally - 32, ballz + zoff, ballx + 32 - mapx,
          bally + 32, ballz + zoff);
}

void drawshadow(int zoff) {
  TexRect(tiles, SHADOWCELL, ballx - 32 - mapx, 2, ballz - 32 + zoff + 2, ballx + 32 - mapx, 2,
          ballz + 32 + zoff + 2);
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

void drawcell(int i, int j, float x0, float x1, int zoff) {
  const int h = height[i][j];
  const int ahead = height[i][j + 1];
  const float z0 = float(64 * j + zoff);
  const float z1 = float(64 * (j + 1) + zoff);

  if (h == 1 && ahead == 0) {
    TexRect(tiles, front[i][j] - 1, x0, 32, z1, x1, 0, z1);
  } else if (h > 1 && ahead < h) {
    const int face = j >= 9 ? 32 * h : 32 * (h - ahead);
    TexRect(tiles, front[i][j] - 1, x0, 64, z1, x1, float(64 - face), z1);
  }

  const int tile = map[i][j];
  if (tile == 0 || state[i][j] == CRUMBLED) return;
  const float top = float(32 * h);
  if (tile == CRUMBLETILE) {
    const float sunk = float(32 * h + 1 - timer[i][j]);
    TexRect(tiles, CRUMBLETILE, x0, sunk, z0 + 1, x1, sunk, z1 + 1);
    return;
  }
  const bool taken = tile == ORBTILE && state[i][j] == TOUCHED;
  TexRect(tiles, taken ? TAKENORBCELL : tile - 1, x0, top, z0, x1, top, z1);
  if (tile == ORBTILE && state[i][j] == UNTOUCHED) {
    glDisable(GL_DEPTH_TEST);
    TexRect(tiles, ORBCELL, x0, 80, z0 + 32, x1, 16, z0 + 32);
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
    const float x0 = float(int64_t(64) * i + ox);
    const float x1 = float(int64_t(64) * (i + 1) + ox);
    for (int j = 0; j <= LASTROW; j++) {
      crumble(i, j);
      drawcell(i, j, x0, x1, zoff);
    }
  }

  const int64_t limit = int64_t(width) * 64 - GraphicsWidth();
  mapx = mapx + 1.0f;
  mapx = float(std::min(double(limit), double(mapx)));

  if (bally > 8.0f) drawshadow(zoff);
  if (!early) drawball(zoff);
}
