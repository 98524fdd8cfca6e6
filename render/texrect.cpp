// texrect.cpp -- textured rectangles.
#include "render/texrect.h"

#include <cmath>
#include <cstdint>

#include "level/cells.h"
#include "platform/display.h"
#include "platform/image/image.h"
#include "render/tpoly.h"

int TexRect(const std::shared_ptr<TImage>& image, int frame, float x1, float y1, float z1, float x2,
            float y2, float z2, const std::shared_ptr<colour>& col, float alpha) {
  if (frame < 0 || frame >= TILECOUNT) return 0;
  // Drawn only with its left edge less than a cell off the screen's left and its right edge less
  // than a cell off its right.
  if (!(x1 > -float(CELLSIZE))) return 0;
  const int64_t right = int64_t(GraphicsWidth()) + CELLSIZE;
  if (!(double(x2) < double(right))) return 0;
  const int cellheight = ImageHeight(image);
  if (cellheight <= 0) return 0;

  const float h = float(cellheight);
  const float span = y2 - y1;
  const float repeat = span != 0.0f ? std::fabs(span / h) : std::fabs((z2 - z1) / h);
  const int32_t c = packRGBA(col, alpha);

  float verts[4 * PolyVertex::SLOTS];
  PolyVertex::Set(&verts[0], x1, y1, z1, c, 0.0f, 0.0f);
  PolyVertex::Set(&verts[9], x2, y1, z1, c, 1.0f, 0.0f);
  PolyVertex::Set(&verts[18], x2, y2, z2, c, 1.0f, repeat);
  PolyVertex::Set(&verts[27], x1, y2, z2, c, 0.0f, repeat);
  TPoly::_Begin();
  TPoly::Draw(image, frame, verts, 4 * PolyVertex::SLOTS, POLYGONMODE, 0);
  TPoly::_End();
  return 0;
}
