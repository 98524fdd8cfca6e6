// sdl_picture.h -- the picture display's drawing, done with OpenGL: clears and whole cells of
// images at their own size, tinted, mask blended (alpha below 0.5 not drawn, the rest replacing
// what is there).
#pragma once

#include <GL/gl.h>

#include <memory>
#include <vector>

struct TImage;
struct TPixmap;

class PictureDrawer {
 public:
  // With the picture display's context current: a 2-D view over width x height pixels, origin
  // at the top left, with mask blending.
  void Open(int width, int height);
  // With the context still current, before it goes: lets every texture go.
  void Close();

  void Clear(int r, int g, int b);
  void Draw(const TImage& image, int frame, float x, float y, int r, int g, int b);

 private:
  // One texture per pixmap drawn, kept while the pixmap lives.
  struct Texture {
    std::weak_ptr<TPixmap> pixmap;
    const TPixmap* key;
    GLuint name;
  };
  GLuint TextureOf(const std::shared_ptr<TPixmap>& pixmap, bool filtered);
  void DropExpired();

  std::vector<Texture> textures_;
};
