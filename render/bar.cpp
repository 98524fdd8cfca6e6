// bar.cpp -- the bottom bar.
#include "render/bar.h"

#include <GL/gl.h>

#include <algorithm>

#include "level/assets.h"
#include "level/level.h"
#include "render/texrect.h"

namespace {

// The bar row: label, icon and count.
void barcell(int cell, int x1, int x2, int zoff) {
  TexRect(tiles, cell, float(x1), 0, 716.8f + float(zoff), float(x2), 0, 780.8f + float(zoff));
}

}  // namespace

int digitcell(int d) {
  return d <= 5 ? DIGITCELL + d : DIGITCELL + 10 + d;
}

void drawbar(int zoff) {
  glDisable(GL_DEPTH_TEST);
  for (int k = 0; k <= 10; k++)
    TexRect(tiles, STRIPCELL, 0, 0, float(64 * k + zoff), 64, 0, float(64 * (k + 1) + zoff));
  for (int k = 0; k <= 6; k++) barcell(LABELCELL + k, 64 + 64 * k, 128 + 64 * k, zoff);
  for (int k = 0; k <= 1; k++) barcell(ICONCELL + k, 772 + 64 * k, 836 + 64 * k, zoff);

  const int count = std::min(std::max(orbs, 0), 99);
  if (count < 10) {
    barcell(digitcell(count), 860, 924, zoff);
  } else {
    barcell(digitcell(count / 10), 860, 924, zoff);
    barcell(digitcell(count % 10), 884, 948, zoff);
  }
}
