// tilepage.cpp -- the tile page: the tile sheet as a 16 x 16 grid to pick the painted tile from.
#include <GL/gl.h>

#include "editor/leveleditor.h"
#include "level/assets.h"
#include "level/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "render/colour.h"
#include "render/texrect.h"

namespace {

// The page's view in units, and its grid: 16 cells a row from the top left. Rows 0 to 14 fill
// the view's height; row 15 lies below it.
constexpr double VIEWWIDTH = 1280.0;
constexpr double VIEWHEIGHT = 960.0;
constexpr int PAGECELLS = 16;

// The page cell under the pointer (column, row): -1, -1 left of or above the grid, and a column
// or row of 16 or more past it.
void hovered(int& mx, int& my) {
  mx = my = -1;
  const int px = MouseX(), py = MouseY();
  const int width = GraphicsWidth(), height = GraphicsHeight();
  if (width <= 0 || height <= 0) return;
  const double x = double(px) * VIEWWIDTH / double(width);
  const double y = double(py) * VIEWHEIGHT / double(height);
  if (x < 0.0 || y < 0.0) return;
  mx = int(x) / CELLSIZE;
  my = int(y) / CELLSIZE;
}

}  // namespace

void tilepagepass() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, VIEWWIDTH, VIEWHEIGHT, 0.0, -1.0, 1.0);
  glClearColor(192.0f / 255.0f, 225.0f / 255.0f, 44.0f / 255.0f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // As in the map view: masked texels show the clear colour.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glFrontFace(GL_CW);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  if (!KeyDown(KEYT)) t_unhit = 1;
  int mx, my;
  hovered(mx, my);

  // A pick takes effect where the loop meets the hovered cell: cells before it were tested
  // against the old selection, cells after it against the new one.
  for (int row = 0; row < PAGECELLS; row++) {
    for (int column = 0; column < PAGECELLS; column++) {
      const int k = row * PAGECELLS + column;
      const float x1 = float(column * CELLSIZE), y1 = float(row * CELLSIZE);
      const float x2 = x1 + CELLSIZE, y2 = y1 + CELLSIZE;
      if (k == current_tile - 1) {
        TexRect(tiles, k, x1, y1, 0.2f, x2, y2, 0.2f, colour::def(255, 200, 120), 1.0f);
      } else if (column == mx && row == my) {
        if (MouseDown(1)) current_tile = mx + my * PAGECELLS + 1;
        TexRect(tiles, k, x1, y1, 0.0f, x2, y2, 0.0f, colour::def(255, 255, 100), 1.0f);
      } else {
        TexRect(tiles, k, x1, y1, 0.2f, x2, y2, 0.2f, nullptr, 1.0f);
      }
    }
  }
}

void tilepage() {
  glDisable(GL_LIGHTING);
  ShowMouse();
  // The press of T that opened the page must be released before one can close it.
  t_unhit = 0;
  do {
    tilepagepass();
    Flip(-1);
  } while (!(KeyDown(KEYT) && t_unhit));
}
