// bar.cpp -- the bottom bar.
#include "render/bar.h"

#include <GL/gl.h>

#include <algorithm>

#include "level/assets.h"
#include "render/texrect.h"

namespace {

// Every z below is a screen row before the view's z offset is added; every cell is 64 wide.
constexpr int STRIPCELLS = 11;    // down the left edge from row 0
constexpr int LABELCELLS = 7;     // side by side from LABELX
constexpr int LABELX = CELLSIZE;  // right of the strip
constexpr int ICONCELLS = 2;      // side by side from ICONX
constexpr int ICONX = 772;
constexpr int COUNTX = 860;   // the count's one place, or its tens
constexpr int UNITSX = 884;   // the units of a count of 10 or more, drawn over the tens
constexpr int MAXCOUNT = 99;  // two places show no more

// The bar row's z range; only its upper 51.2 rows reach the screen.
constexpr float BARTOP = 716.8f;
constexpr float BARBOTTOM = 780.8f;

// A cell of the bar row with its left edge at x.
void barcell(int cell, int x, int zoff) {
  TexRect(tiles, cell, float(x), 0, BARTOP + float(zoff), float(x + CELLSIZE), 0,
          BARBOTTOM + float(zoff));
}

}  // namespace

int digitcell(int d) {
  return d <= 5 ? DIGITCELL + d : DIGITCELL + 10 + d;
}

void drawbar(int zoff) {
  glDisable(GL_DEPTH_TEST);
  for (int k = 0; k < STRIPCELLS; k++)
    TexRect(tiles, STRIPCELL, 0, 0, float(CELLSIZE * k + zoff), CELLSIZE, 0,
            float(CELLSIZE * (k + 1) + zoff));
  for (int k = 0; k < LABELCELLS; k++) barcell(LABELCELL + k, LABELX + CELLSIZE * k, zoff);
  for (int k = 0; k < ICONCELLS; k++) barcell(ICONCELL + k, ICONX + CELLSIZE * k, zoff);

  const int count = std::min(std::max(orbs, 0), MAXCOUNT);
  if (count < 10) {
    barcell(digitcell(count), COUNTX, zoff);
  } else {
    barcell(digitcell(count / 10), COUNTX, zoff);
    barcell(digitcell(count % 10), UNITSX, zoff);
  }
}
