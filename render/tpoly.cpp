// tpoly.cpp -- the quad emitter.
#include "render/tpoly.h"

#include <GL/gl.h>

#include "level/assets.h"

namespace {

bool validframe(int frame) {
  // Bounds the index into tiles_tex, which holds one texture per cell.
  return frame >= 0 && frame < TILECOUNT;
}

}  // namespace

int TPoly::Initialise() {
  // With colour material on, each vertex's glColor also sets the material colour.
  glEnable(GL_COLOR_MATERIAL);
  return 0;
}

int TPoly::_Begin() {
  return 0;
}

int TPoly::_End() {
  glEnd();
  return 0;
}

int TPoly::GetFrame(const std::shared_ptr<TImage>&, int frame, int drawmode, int) {
  if (!validframe(frame)) return 0;
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, GLuint(tiles_tex[frame]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glShadeModel(GL_FLAT);
  // The primitive begun here stays open until a glEnd, from Draw when endflag is 1 or from _End.
  glBegin(drawmode == POLYGONMODE ? GL_POLYGON : GL_TRIANGLE_STRIP);
  return 0;
}

int TPoly::Draw(const std::shared_ptr<TImage>& image, int frame, const float* verts, int n,
                int drawmode, int endflag) {
  // Together the checks admit only multiples of 18 slots, an even count of whole records: four
  // corners (36) pass, while a three-record triangle (27) draws nothing.
  if (n < 6 || n % 2 != 0 || n % PolyVertex::SLOTS != 0 || !verts || !validframe(frame)) return 0;
  GetFrame(image, frame, drawmode, endflag);
  GLubyte rgba[4];
  for (int i = 0; i < n - 1; i += PolyVertex::SLOTS) {
    const float* v = verts + i;
    const uint32_t c = uint32_t(PolyVertex::Colour(v));
    // The packed colour holds alpha in its top byte; it is reordered to RGBA, so 0xFF808080
    // becomes (128, 128, 128, 255).
    rgba[0] = GLubyte(c >> 16);
    rgba[1] = GLubyte(c >> 8);
    rgba[2] = GLubyte(c);
    rgba[3] = GLubyte(c >> 24);
    glColor4ubv(rgba);
    glNormal3f(v[3], v[4], v[5]);
    glTexCoord2f(v[7], v[8]);
    glVertex3f(v[0], v[1], v[2]);
  }
  if (endflag == 1) glEnd();
  return 0;
}
