// camera.cpp -- the frame's camera and OpenGL state.
#include "render/camera.h"

#include <GL/gl.h>

#include "level/level.h"
#include "platform/display.h"
#include "platform/system.h"
#include "render/truncate.h"

int setcamera() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // GraphicsHeight() is halved in integer arithmetic before the sine, so an odd height drops its
  // half row; the same h bounds both y and z.
  const double h = double(GraphicsHeight() / 2) * Sin(45.0);
  glOrtho(0.0, double(GraphicsWidth()), -h, h, -h, h);
  glRotatef(45.0f, 1.0f, 0.0f, 0.0f);
  glClearColor(0.5f, 0.5f, 0.8f, 0.0f);
  glClearDepth(1.0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Read before drawworld advances mapx, so the frame's cells are placed at the scroll it began
  // with; a mapx beyond the int range gives that range's nearest end.
  return truncint(-double(mapx));
}
