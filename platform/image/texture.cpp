// texture.cpp -- OpenGL textures made from pixel buffers.
#include "platform/image/texture.h"

#include <GL/gl.h>

#include <vector>

#include "platform/image/picture.h"

namespace {

// The next smaller level: each texel the average of up to 2 x 2 texels of the one above.
TPixmap HalfSize(const TPixmap& from) {
  TPixmap to;
  // Each side halves, rounding down, but never below 1: a 5 x 1 level becomes 2 x 1.
  to.width = from.width > 1 ? from.width / 2 : 1;
  to.height = from.height > 1 ? from.height / 2 : 1;
  to.pixels.resize(size_t(to.width) * to.height * 4);
  for (int y = 0; y < to.height; y++) {
    for (int x = 0; x < to.width; x++) {
      for (int c = 0; c < 4; c++) {
        unsigned sum = 0, n = 0;
        for (int dy = 0; dy < 2; dy++) {
          for (int dx = 0; dx < 2; dx++) {
            int sx = x * 2 + dx, sy = y * 2 + dy;
            // Skips texels past an edge, so n counts only those present; (2x, 2y) always lies
            // inside, so n is at least 1. A 1 x 4 level gives 1 x 2, each texel the average of 2.
            if (sx >= from.width || sy >= from.height) continue;
            sum += from.pixels[(size_t(sy) * from.width + sx) * 4 + c];
            n++;
          }
        }
        to.pixels[(size_t(y) * to.width + x) * 4 + c] = uint8_t(sum / n);
      }
    }
  }
  return to;
}

void Upload(int level, const TPixmap& pixmap) {
  // Unpack rows are taken as exactly width pixels long, as the buffer packs them; the caller's row
  // length is put back before returning.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixmap.width);
  glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, pixmap.width, pixmap.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixmap.pixels.data());
}

}  // namespace

int GLTexFromPixmap(const std::shared_ptr<TPixmap>& pixmap, int mipmap) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 ||
      pixmap->pixels.size() < size_t(pixmap->width) * pixmap->height * 4)
    return 0;
  // The caller's 2-D binding and row length, restored at the end so the upload leaves this GL
  // state as it found it.
  GLint bound = 0, row_length = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &row_length);

  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  Upload(0, *pixmap);
  if (mipmap) {
    TPixmap level = *pixmap;
    // Halves until the level is 1 x 1; an 8 x 2 pixmap gives levels 1 to 3 of 4 x 1, 2 x 1 and 1 x
    // 1.
    for (int n = 1; level.width > 1 || level.height > 1; n++) {
      level = HalfSize(level);
      Upload(n, level);
    }
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, row_length);
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  return int(name);
}
