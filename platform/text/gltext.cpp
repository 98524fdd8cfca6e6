// gltext.cpp -- debug text drawn as OpenGL bitmaps.
#define GL_GLEXT_PROTOTYPES 1  // glWindowPos2i (OpenGL 1.4) is declared with the extensions
#include "platform/text/gltext.h"

#include <GL/gl.h>

#include "platform/display.h"
#include "platform/text/glyphs.h"

namespace {

const uint8_t BLANK[GLYPHHEIGHT] = {};

}  // namespace

void GLDrawText(const std::string& text, int x, int y) {
  const int height = GraphicsHeight();
  if (height <= 0 || text.empty()) return;

  // Bitmaps take the raster colour from the current colour at glWindowPos, and would take a
  // texel of the bound texture and the depth test too: both go off while the text is drawn.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);

  // Window coordinates count rows from the bottom; a window position is valid even off the
  // display, so text there is clipped pixel by pixel.
  glWindowPos2i(x, height - y - GLYPHHEIGHT);
  for (unsigned char c : text) {
    const bool drawn = c >= FIRSTGLYPH && c <= LASTGLYPH;
    glBitmap(GLYPHWIDTH, GLYPHHEIGHT, 0.0f, 0.0f, float(GLYPHWIDTH), 0.0f,
             drawn ? GLYPHS[c - FIRSTGLYPH] : BLANK);
  }

  glPopClientAttrib();
  glPopAttrib();
}
