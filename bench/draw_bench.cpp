// draw_bench.cpp -- the cost of drawing a game frame on Mesa's software renderer at 1024 x 768 in
// an offscreen context, without pacing: (a) the game's frame; (b) the very same textured
// quads (captured from (a)) replayed with plain glBegin/glEnd; (c) clear and present only; and
// beside them the editor's (d) pass over the same level (map view, status text, the left button
// painting in "Auto") and (e) tile-page pass. Also the start-up cost of decoding the tile sheet
// and making its 256 textures.
//
// The link wraps glBindTexture, glBegin, glTexCoord2f and glVertex3f (see CMakeLists.txt) so that
// one frame of (a) can be captured; every loop goes through the same wrappers.
#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "level/assets.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/image/image.h"
#include "platform/image/png.h"
#include "platform/image/texture.h"
#include "platform/input.h"
#include "render/camera.h"
#include "render/tpoly.h"
#include "shell/frame.h"
#include "shell/tiles.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/png_fixture.h"
#include "tests/support/tempdir.h"

namespace {

struct Vertex {
  float u, v, x, y, z;
};
struct CapturedQuad {
  GLuint texture;
  GLenum mode;
  bool depth;
  Vertex at[4];
  int count;
};

bool capturing = false;
std::vector<CapturedQuad> captured;
float pending_u = 0, pending_v = 0;

}  // namespace

extern "C" {
void __real_glBindTexture(GLenum target, GLuint texture);
void __real_glBegin(GLenum mode);
void __real_glTexCoord2f(GLfloat s, GLfloat t);
void __real_glVertex3f(GLfloat x, GLfloat y, GLfloat z);

void __wrap_glBindTexture(GLenum target, GLuint texture) {
  if (capturing) {
    captured.push_back(CapturedQuad{});
    captured.back().texture = texture;
  }
  __real_glBindTexture(target, texture);
}
void __wrap_glBegin(GLenum mode) {
  if (capturing) {
    captured.back().mode = mode;
    captured.back().depth = glIsEnabled(GL_DEPTH_TEST) != 0;
  }
  __real_glBegin(mode);
}
void __wrap_glTexCoord2f(GLfloat s, GLfloat t) {
  if (capturing) {
    pending_u = s;
    pending_v = t;
  }
  __real_glTexCoord2f(s, t);
}
void __wrap_glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  if (capturing) {
    CapturedQuad& q = captured.back();
    if (q.count < 4) q.at[q.count++] = Vertex{pending_u, pending_v, x, y, z};
  }
  __real_glVertex3f(x, y, z);
}
}

namespace {

constexpr int WIDTH = 1024, HEIGHT = 768;

// A sheet of coloured cells, each with a black (masked) border and spot.
std::string Sheet() {
  std::vector<uint8_t> rgb(1024 * 1024 * 3);
  for (int y = 0; y < 1024; y++) {
    for (int x = 0; x < 1024; x++) {
      const int cell = (y / 64) * 16 + x / 64, cx = x % 64, cy = y % 64;
      const bool hole = cx < 2 || cy < 2 || (cx > 28 && cx < 36 && cy > 28 && cy < 36);
      uint8_t* p = &rgb[(size_t(y) * 1024 + x) * 3];
      p[0] = hole ? 0 : uint8_t(cell * 37 + cx);
      p[1] = hole ? 0 : uint8_t(cell * 11 + cy);
      p[2] = hole ? 0 : uint8_t(90 + cell % 100);
    }
  }
  return RGBPNG(1024, 1024, rgb);
}

// A full-width level: floor everywhere, raised blocks and walls with fronts, orbs and crumbling
// tiles at every stage of sinking.
void Level() {
  creategrids();
  MAPWIDTH = STARTMAPWIDTH;
  for (int i = 0; i < MAPWIDTH; i++) {
    for (int j = 0; j < GRIDHEIGHT; j++) {
      map[i][j] = uint16_t(1 + (i * 5 + j * 3) % 128);
      front[i][j] = uint16_t(129 + (i + j) % 6);
      if (i % 7 == 0 && j % 3 == 0) height[i][j] = 1;
      if (i % 11 == 0 && j > 7) height[i][j] = 2;
      if ((i + j) % 9 == 0) map[i][j] = ORBTILE;
      if ((i * 3 + j) % 13 == 0) {
        map[i][j] = CRUMBLETILE;
        state[i][j] = TOUCHED;
        timer[i][j] = uint8_t((i * 4) % 96);
      }
    }
  }
}

struct Scene {
  uint16_t map[GRIDWIDTH][GRIDHEIGHT];
  uint8_t height[GRIDWIDTH][GRIDHEIGHT];
  uint16_t front[GRIDWIDTH][GRIDHEIGHT];
  uint8_t state[GRIDWIDTH][GRIDHEIGHT];
  uint8_t timer[GRIDWIDTH][GRIDHEIGHT];
};

Scene Take() {
  Scene s;
  std::memcpy(s.map, map, sizeof map);
  std::memcpy(s.height, height, sizeof height);
  std::memcpy(s.front, front, sizeof front);
  std::memcpy(s.state, state, sizeof state);
  std::memcpy(s.timer, timer, sizeof timer);
  return s;
}

// Puts the moving parts (and what the editor paints) back, so that every frame draws the same
// picture.
void Restore(const Scene& s) {
  std::memcpy(map, s.map, sizeof map);
  std::memcpy(height, s.height, sizeof height);
  std::memcpy(front, s.front, sizeof front);
  std::memcpy(state, s.state, sizeof state);
  std::memcpy(timer, s.timer, sizeof timer);
  mapx = 3000;
  ballx = 3300;
  bally = 40;
  ballz = 300;
  ballxv = ballyv = ballzv = 0;
  falling = 0;
  orbs = 42;
}

void Ours(OffscreenGL& gl, const Scene& scene) {
  Restore(scene);
  gameframe(LevelEnd::Skip);
  gl.Present();
}

void Replay(OffscreenGL& gl) {
  setcamera();
  glColor4ub(255, 255, 255, 255);
  bool depth = true;
  for (const CapturedQuad& q : captured) {
    if (q.depth != depth) {
      depth = q.depth;
      depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, q.texture);
    glBegin(q.mode);
    for (int k = 0; k < q.count; k++) {
      glTexCoord2f(q.at[k].u, q.at[k].v);
      glVertex3f(q.at[k].x, q.at[k].y, q.at[k].z);
    }
    glEnd();
  }
  gl.Present();
}

// The editor's pass with the view scrolled as the game frame's, the left button held in "Auto"
// over a cell of the view.
void EditorPass(OffscreenGL& gl) {
  mapx = 3000;
  editpass();
  gl.Present();
}

// A tile-page pass with the pointer (and the held button) over a cell of the grid.
void PagePass(OffscreenGL& gl) {
  tilepagepass();
  gl.Present();
}

void Bare(OffscreenGL& gl) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl.Present();
}

// The frame just drawn, read back.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> pixels(size_t(WIDTH) * HEIGHT * 4);
  glFinish();
  glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures {
  double median, p99;
};

Figures Of(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

template <typename F>
double Time(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return Ms(std::chrono::steady_clock::now() - t0);
}

}  // namespace

int main() {
  setenv("LP_NUM_THREADS", "2", 0);
  OffscreenGL gl;
  if (!gl.Open(WIDTH, HEIGHT)) {
    std::printf("draw bench: no offscreen OpenGL context (%s)\n", gl.Error().c_str());
    return 0;
  }
  HeadlessBackend& backend = InstallHeadless();
  GLGraphics(WIDTH, HEIGHT, 32, 60);
  TempDir dir;
  const std::string sheet = Sheet();
  WriteFile("graphics/tileset2.png", sheet);

  // Start-up: the sheet decoded, cut and masked; then its 256 textures.
  std::vector<double> png_ms, load_ms, tex_ms;
  for (int run = 0; run < 15; run++) {
    TPixmap raw;
    bool alpha;
    std::string why;
    png_ms.push_back(Time([&] {
      DecodePNG(reinterpret_cast<const uint8_t*>(sheet.data()), sheet.size(), raw, alpha, why);
    }));
    std::shared_ptr<TImage> image;
    load_ms.push_back(
        Time([&] { image = LoadAnimImage("graphics/tileset2.png", 64, 64, 0, 256, MASKEDIMAGE); }));
    std::vector<GLuint> names;
    tex_ms.push_back(Time([&] {
      for (int n = 0; n < 256; n++) names.push_back(GLuint(GLTexFromPixmap(image->pixmaps[n], 0)));
      glFinish();
    }));
    glDeleteTextures(GLsizei(names.size()), names.data());
  }
  loadtiles();
  TPoly::Initialise();

  Level();
  const Scene scene = Take();
  createtilematrix();
  filltilematrix();
  backend.MouseMove(0, 400, 300);
  InputEvent press;
  press.type = InputEventType::MouseButtonDown;
  press.code = 1;
  press.x = 400;
  press.y = 300;
  backend.At(0, press);

  capturing = true;
  Ours(gl, scene);
  capturing = false;

  constexpr int ROUNDS = 5, FRAMES = 120, WARMUP = 20;
  std::vector<double> a, b, c, d, e;
  for (int k = 0; k < WARMUP; k++) {
    Ours(gl, scene);
    Replay(gl);
    Bare(gl);
    EditorPass(gl);
    PagePass(gl);
  }
  for (int round = 0; round < ROUNDS; round++) {
    for (int k = 0; k < FRAMES; k++) a.push_back(Time([&] { Ours(gl, scene); }));
    for (int k = 0; k < FRAMES; k++) b.push_back(Time([&] { Replay(gl); }));
    for (int k = 0; k < FRAMES; k++) c.push_back(Time([&] { Bare(gl); }));
    for (int k = 0; k < FRAMES; k++) d.push_back(Time([&] { EditorPass(gl); }));
    for (int k = 0; k < FRAMES; k++) e.push_back(Time([&] { PagePass(gl); }));
  }
  // A frame clears before it sets its clear colour: the first game frame after the editor's
  // passes clears with the editor's, so the picture is taken from the second.
  Ours(gl, scene);
  Ours(gl, scene);
  const std::vector<uint8_t> ours = Picture();
  Replay(gl);
  const bool same = Picture() == ours;

  const Figures fa = Of(a), fb = Of(b), fc = Of(c), fd = Of(d), fe = Of(e), fp = Of(png_ms),
                fl = Of(load_ms), ft = Of(tex_ms);

  std::printf("draw bench: %s, %dx%d offscreen, LP_NUM_THREADS=%s, %zu quads a frame\n",
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)), WIDTH, HEIGHT,
              getenv("LP_NUM_THREADS"), captured.size());
  std::printf("(b) draws the same picture as (a): %s\n", same ? "yes" : "NO");
  std::printf("%-44s %10s %10s\n", "frame loop", "median ms", "p99 ms");
  std::printf("%-44s %10.3f %10.3f\n", "(a) a game frame (rules, camera, world, bar)", fa.median,
              fa.p99);
  std::printf("%-44s %10.3f %10.3f\n", "(b) the same quads, plain glBegin/glEnd", fb.median,
              fb.p99);
  std::printf("%-44s %10.3f %10.3f\n", "(c) clear and present only", fc.median, fc.p99);
  std::printf("%-44s %10.3f %10.3f\n", "(d) an editor pass (map, text, Auto painting)", fd.median,
              fd.p99);
  std::printf("%-44s %10.3f %10.3f\n", "(e) a tile-page pass (256 cells)", fe.median, fe.p99);
  std::printf("%-44s %10.2f %10.2f\n", "(a) / (b)", fa.median / fb.median, fa.p99 / fb.p99);
  std::printf("%-44s %10.2f %10.2f\n", "(d) / (a)", fd.median / fa.median, fd.p99 / fa.p99);
  std::printf("%-44s %10.2f %10.2f\n", "(e) / (a)", fe.median / fa.median, fe.p99 / fa.p99);
  std::printf("%-44s %10s %10s\n", "start-up (1024x1024 sheet)", "median ms", "p99 ms");
  std::printf("%-44s %10.2f %10.2f\n", "libpng decode alone", fp.median, fp.p99);
  std::printf("%-44s %10.2f %10.2f\n", "LoadAnimImage (decode, cut, mask)", fl.median, fl.p99);
  std::printf("%-44s %10.2f %10.2f\n", "256 x GLTexFromPixmap", ft.median, ft.p99);
  std::printf("%-44s %10.2f %10.2f\n", "sheet and textures together", fl.median + ft.median,
              fl.p99 + ft.p99);
  return 0;
}
