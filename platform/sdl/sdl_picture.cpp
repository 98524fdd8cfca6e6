// sdl_picture.cpp -- picture drawing on the picture display.
#include "platform/sdl/sdl_picture.h"

#include <algorithm>

#include "platform/image/picture.h"

void PictureDrawer::Open(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are swapped, so y grows downwards and Draw's x, y are picture pixels from the
  // top left.
  glOrtho(0, width, height, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 0.5f);
  glEnable(GL_TEXTURE_2D);
  // GL_MODULATE multiplies each texel by the colour Draw sets, which is how the tint works; 255,
  // 255, 255 leaves the image as it is.
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void PictureDrawer::Close() {
  for (const Texture& t : textures_) glDeleteTextures(1, &t.name);
  textures_.clear();
}

void PictureDrawer::Clear(int r, int g, int b) {
  glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void PictureDrawer::DropExpired() {
  // Textures are matched by raw address. Dropping those whose pixmap has died first keeps a new
  // pixmap at a freed address from matching a stale texture.
  auto gone = std::remove_if(textures_.begin(), textures_.end(), [](const Texture& t) {
    if (!t.pixmap.expired()) return false;
    glDeleteTextures(1, &t.name);
    return true;
  });
  textures_.erase(gone, textures_.end());
}

GLuint PictureDrawer::TextureOf(const std::shared_ptr<TPixmap>& pixmap, bool filtered) {
  DropExpired();
  for (const Texture& t : textures_) {
    // The lookup goes by address alone, so the filter chosen when the texture was made stays for
    // every later Draw of that pixmap.
    if (t.key == pixmap.get()) return t.name;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows are read tightly packed at width*4 bytes, whatever unpack state other code left.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixmap->width, pixmap->height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixmap->pixels.data());
  // The weak_ptr owns nothing, so the cache never keeps a pixmap alive.
  textures_.push_back(Texture{pixmap, pixmap.get(), name});
  return name;
}

void PictureDrawer::Draw(const TImage& image, int frame, float x, float y, int r, int g, int b) {
  if (frame < 0 || frame >= static_cast<int>(image.pixmaps.size())) return;
  const std::shared_ptr<TPixmap>& pixmap = image.pixmaps[frame];
  // A pixmap is skipped when it is missing, empty or short of bytes; for example, 16x16 needs at
  // least 1024.
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 ||
      pixmap->pixels.size() < static_cast<size_t>(pixmap->width) * pixmap->height * 4)
    return;
  glBindTexture(GL_TEXTURE_2D, TextureOf(pixmap, (image.flags & FILTEREDIMAGE) != 0));
  float w = static_cast<float>(pixmap->width);
  float h = static_cast<float>(pixmap->height);
  // The tint is clamped per channel: 300 gives 255 and -5 gives 0.
  auto byte = [](int v) { return static_cast<GLubyte>(std::clamp(v, 0, 255)); };
  glColor4ub(byte(r), byte(g), byte(b), 255);
  glBegin(GL_QUADS);
  // Texture row 0 goes to the top edge y, matching the top-down projection.
  glTexCoord2f(0, 0);
  glVertex2f(x, y);
  glTexCoord2f(1, 0);
  glVertex2f(x + w, y);
  glTexCoord2f(1, 1);
  glVertex2f(x + w, y + h);
  glTexCoord2f(0, 1);
  glVertex2f(x, y + h);
  glEnd();
}
