// mapview.cpp -- the editor's map view: the level flat from above, one square per cell.
#include <GL/gl.h>

#include "editor/leveleditor.h"
#include "level/assets.h"
#include "level/level.h"
#include "platform/display.h"
#include "render/texrect.h"

void drawmapview() {
  // The first pass clears with the clear colour in force on entry; later ones with the editor's.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, double(GraphicsWidth()), double(GraphicsHeight()), 0.0, -1.0, 1.0);
  glClearColor(192.0f / 255.0f, 225.0f / 255.0f, 44.0f / 255.0f, 0.0f);
  glClearDepth(1.0);
  glDisable(GL_DEPTH_TEST);
  // Masked texels of the tiles, and the hatch's translucent ones, let what lies beneath show.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  // With the depth test off, later squares lie over earlier ones: the hatch over its tile.
  const bool hatch = mode == BLOCKEDMODE;
  const int width = MAPWIDTH < GRIDWIDTH ? MAPWIDTH : GRIDWIDTH;
  for (int x = 0; x < width; x++) {
    const float x1 = float(x * CELLSIZE) - mapx;
    const float x2 = float((x + 1) * CELLSIZE) - mapx;
    for (int z = 0; z < GRIDHEIGHT; z++) {
      const float y1 = float(z * CELLSIZE), y2 = float(z * CELLSIZE + CELLSIZE);
      // A value above 256 names no sheet cell, and TexRect draws nothing for it.
      if (map[x][z] > 0) TexRect(tiles, map[x][z] - 1, x1, y1, 0.0f, x2, y2, 0.0f);
      if (hatch && blocked[x][z] == 1) TexRect(tiles, BLOCKEDCELL, x1, y1, -0.1f, x2, y2, -0.1f);
    }
  }
}
