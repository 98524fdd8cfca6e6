// projection.cpp -- the projection class and the four-corner quad.
#include "render/projection.h"

#include <GL/gl.h>

#include "level/level.h"
#include "platform/display.h"
#include "platform/input.h"
#include "render/tpoly.h"

float world_pitch = -70.0f;

std::shared_ptr<ProjectionMatrix> ProjectionMatrix::Initialise(float width, float height,
                                                               float depth, float angle,
                                                               float scale) {
  auto p = std::make_shared<ProjectionMatrix>();
  p->width = width;
  p->height = height;
  p->depth = depth;
  p->angle = angle;
  p->Scale = scale;
  // Set runs last, so the projection it loads is built from the fields just stored.
  p->Set();
  return p;
}

int ProjectionMatrix::Free(const std::shared_ptr<ProjectionMatrix>&) {
  return 0;
}

int ProjectionMatrix::Set() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom is height and top is 0, so y grows downward from the display's top left, as the
  // pointer's does.
  glOrtho(0.0, double(width), double(height), 0.0, -1000.0, double(depth));
  // The tilt comes from world_pitch, not from angle, so Rotate alters the view only when
  // world_pitch has changed.
  glRotatef(world_pitch, 1.0f, 0.0f, 0.0f);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClearDepth(1.0);
  // Unlike setcamera, this leaves the depth test off: later quads simply draw over earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glShadeModel(GL_SMOOTH);
  glMatrixMode(GL_MODELVIEW);
  return 0;
}

int ProjectionMatrix::Rotate(float a) {
  angle = a;
  Set();
  return 0;
}

int ProjectionMatrix::TranslateMouse(float& x, float& y) {
  // The pointer is scaled from display pixels: at x 512 on a 1024-wide display, with a width of
  // 320, x becomes 160.
  x = float(MouseX()) / float(GraphicsWidth()) * width;
  y = float(MouseY()) / float(GraphicsHeight()) * height;
  return 0;
}

int ProjectionMatrix::Flip(int) {
  return 0;
}

int TexPoly(const std::shared_ptr<TImage>& image, int frame, const float* xy,
            const std::shared_ptr<colour>& col, float alpha) {
  if (!xy || frame < 0 || frame >= TILECOUNT) return 0;
  // Corner k takes (u[k], v[k]): (0,0), (1,0), (1,1), (0,1), so xy must go round the quad from its
  // top left for the cell to show upright.
  static const float u[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  static const float v[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const int32_t c = packRGBA(col, alpha);
  float verts[4 * PolyVertex::SLOTS];
  for (int k = 0; k < 4; k++)
    PolyVertex::Set(&verts[k * PolyVertex::SLOTS], xy[2 * k], xy[2 * k + 1], 0.0f, c, u[k], v[k]);
  TPoly::_Begin();
  // Draw is given endflag 0 and leaves the primitive open; _End closes it.
  TPoly::Draw(image, frame, verts, 4 * PolyVertex::SLOTS, POLYGONMODE, 0);
  TPoly::_End();
  return 0;
}
