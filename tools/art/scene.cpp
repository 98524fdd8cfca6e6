// scene.cpp -- drawing the grids with sheet cells in the game's tilted view.
#include "tools/art/scene.h"

#include <algorithm>
#include <cmath>

#include "level/level.h"
#include "tools/art/sheet.h"

namespace {

// rows rows of sheet cell n, from its row v0 down (wrapping at its foot), at (x, y).
void drawpart(Image& out, const Image& sheet, int n, int x, int y, int v0, int rows) {
  // Finds cell n's top-left corner in the sheet, where cells run left to right with SHEETCELLS to
  // a row and 64 pixels to a side. For example, with 16 cells to a row, n = 137 gives left 9 * 64
  // = 576 and top 8 * 64 = 512.
  int left = (n % SHEETCELLS) * 64, top = (n / SHEETCELLS) * 64;
  // The modulo wraps the source row back to the cell's top, so a start row v0 near the foot
  // continues from row 0 instead of reading the cell below.
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < 64; c++) out.blend(x + c, y + r, sheet.get(left + c, top + (v0 + r) % 64));
}

}  // namespace

// Each output pixel is a bilinear blend of the four nearest source pixels. The blend is weighted
// by alpha, so clear pixels do not darken the edges of a scaled-down cell.
void drawcell(Image& out, const Image& sheet, int n, int x, int y, int size) {
  int left = (n % SHEETCELLS) * 64, top = (n / SHEETCELLS) * 64;
  for (int r = 0; r < size; r++) {
    for (int c = 0; c < size; c++) {
      // Bilinear sampling of the cell.
      float u = (c + 0.5f) * 64 / size - 0.5f, v = (r + 0.5f) * 64 / size - 0.5f;
      int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
      float fu = u - u0, fv = v - v0;
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; k++) {
        // Bit 0 of k picks the right neighbour and bit 1 the lower one. Clamping to 0..63 keeps
        // every sample inside cell n, so the next cell on the sheet never bleeds in.
        int su = std::clamp(u0 + (k & 1), 0, 63), sv = std::clamp(v0 + (k >> 1), 0, 63);
        float w = ((k & 1) ? fu : 1 - fu) * ((k >> 1) ? fv : 1 - fv);
        Colour s = sheet.get(left + su, top + sv);
        // Colours are summed premultiplied by alpha, so a clear neighbour adds nothing to the hue.
        acc[0] += s.r * s.a * w;
        acc[1] += s.g * s.a * w;
        acc[2] += s.b * s.a * w;
        acc[3] += s.a * w;
      }
      // The pixel is left as it is when all four samples are clear, which also avoids dividing by
      // zero below.
      if (acc[3] <= 0) continue;
      out.blend(x + c, y + r, Colour{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], acc[3]});
    }
  }
}

void drawscene(Image& out, const Image& sheet, int columns, int last, int x, int y) {
  for (int j = 0; j <= last; j++) {
    for (int i = 0; i < columns; i++) {
      // The height of the row in front. Past the last grid row it counts as 0, so the last row
      // always shows its full face.
      int h = height[i][j], ahead = j + 1 < GRIDHEIGHT ? height[i][j + 1] : 0;
      int cx = x + 64 * i, z1 = y + 64 * (j + 1);
      // A block of height 1 with open ground ahead shows a 32-row face that ends at its base line.
      if (h == 1 && ahead == 0) drawpart(out, sheet, front[i][j] - 1, cx, z1 - 32, 0, 32);
      if (h > 1 && ahead < h) {
        // From row 9 on the face is 32 pixels per height step. Nearer the back, only the part
        // above the block ahead shows: h = 3 with ahead = 1 gives 64 rows.
        int face = j >= 9 ? 32 * h : 32 * (h - ahead);
        drawpart(out, sheet, front[i][j] - 1, cx, z1 - 64, 0, face);
      }
      int v = map[i][j];
      if (v == 0) continue;
      // Sheet cells are numbered one below their tile value, except the crumble tile, which uses
      // its own value as its cell.
      int cell = v == CRUMBLETILE ? CRUMBLETILE : v - 1;
      // The top is lifted 32 pixels for each height step.
      drawpart(out, sheet, cell, cx, y + 64 * j - 32 * h, 0, 64);
      // The orb is drawn 48 pixels above the row's far edge whatever the height, using sheet cell
      // 137.
      if (v == ORBTILE) drawpart(out, sheet, 137, cx, y + 64 * j + 32 - 80, 0, 64);
    }
  }
}
