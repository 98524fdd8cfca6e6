// editor_gl_test.cpp -- the editor's map view and tile page drawn by Mesa's software renderer in
// an offscreen context and read back at a few pixels: tiles, their masked texels, the blocked
// hatch over a tile and over nothing, the status text, and the page's tints.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/leveleditor.h"
#include "level/assets.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/text/glyphs.h"
#include "shell/tiles.h"
#include "tests/editor/editorstart.h"
#include "tests/support/fixednumbers.h"
#include "tests/support/freshlevel.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/pixel_near.h"
#include "tests/support/png_fixture.h"
#include "tests/support/tempdir.h"

// In the sanitizer build: Mesa's driver leaves records behind from a module it has unloaded.
extern "C" int __lsan_is_turned_off() {
  return 1;
}

namespace {

const int CLEAR[3] = {192, 225, 44};

// Cell 0 red with a transparent 16 x 16 hole at pixels 24 to 39; the hatch cell blue at half
// opacity on its left half and clear on its right; every other cell grey.
std::string Sheet() {
  std::vector<uint8_t> rgba(1024 * 1024 * 4);
  for (int y = 0; y < 1024; y++) {
    for (int x = 0; x < 1024; x++) {
      const int cell = y / 64 * 16 + x / 64, cx = x % 64, cy = y % 64;
      uint8_t* p = &rgba[(size_t(y) * 1024 + x) * 4];
      if (cell == 0) {
        const bool hole = cx >= 24 && cx < 40 && cy >= 24 && cy < 40;
        p[0] = 200, p[1] = 30, p[2] = 30, p[3] = hole ? 0 : 255;
      } else if (cell == fixed::BLOCKEDCELL) {
        p[0] = 0, p[1] = 0, p[2] = 255, p[3] = cx < 32 ? 128 : 0;
      } else {
        p[0] = p[1] = p[2] = 200, p[3] = 255;
      }
    }
  }
  return RGBAPNG(1024, 1024, rgba);
}

testing::AssertionResult Near(uint32_t pixel, double r, double g, double b) {
  return PixelNear(pixel, r, g, b, 2.5);
}

// What a texel of colour c at opacity a leaves over the colour under it.
double Over(double c, double a, double under) {
  return c * a + under * (1 - a);
}

class EditorGL : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.Open(1024, 768)) << gl.Error();
    backend = &InstallHeadless();
    ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
    WriteFile("graphics/tileset2.png", Sheet());
    loadtiles();
    freshlevel();
    RestoreEditorStart();
    glColor4ub(255, 255, 255, 255);
  }

  TempDir dir;
  OffscreenGL gl;
  HeadlessBackend* backend = nullptr;
};

TEST_F(EditorGL, TheMapViewShowsTilesTheHatchOverThemAndTheStatusText) {
  map[2][3] = 1;  // x 128 to 192, y 192 to 256
  blocked[2][3] = 1;
  blocked[5][3] = 1;  // x 320 to 384, no tile
  mode = fixed::BLOCKEDMODE;
  glClearColor(0, 0, 1, 0);

  editpass();
  gl.Present();
  EXPECT_TRUE(Near(gl.Pixel(600, 600), 0, 0, 255)) << "the first pass clears with the old colour";

  editpass();
  gl.Present();
  EXPECT_TRUE(Near(gl.Pixel(600, 600), CLEAR[0], CLEAR[1], CLEAR[2]));
  EXPECT_TRUE(Near(gl.Pixel(180, 200), 200, 30, 30)) << "the tile under the hatch's clear half";
  EXPECT_TRUE(Near(gl.Pixel(163, 224), CLEAR[0], CLEAR[1], CLEAR[2])) << "the tile's hole";
  const double a = 128 / 255.0;
  EXPECT_TRUE(Near(gl.Pixel(140, 200), Over(0, a, 200), Over(0, a, 30), Over(255, a, 30)));
  EXPECT_TRUE(
      Near(gl.Pixel(155, 224), Over(0, a, CLEAR[0]), Over(0, a, CLEAR[1]), Over(255, a, CLEAR[2])))
      << "the hatch over the tile's hole";
  EXPECT_TRUE(
      Near(gl.Pixel(330, 200), Over(0, a, CLEAR[0]), Over(0, a, CLEAR[1]), Over(255, a, CLEAR[2])))
      << "the hatch over a cell without a tile";
  EXPECT_TRUE(Near(gl.Pixel(370, 200), CLEAR[0], CLEAR[1], CLEAR[2]));

  // The first line's 'H' in the white the tiles left current.
  const uint8_t* h = GLYPHS['H' - FIRSTGLYPH];
  int lit = 0, unlit = 0;
  for (int row = 0; row < GLYPHHEIGHT; row++) {
    for (int column = 0; column < GLYPHWIDTH; column++) {
      const bool on = h[GLYPHHEIGHT - 1 - row] & (0x80 >> column);
      const uint32_t p = gl.Pixel(40 + column, 40 + row);
      EXPECT_TRUE(on ? Near(p, 255, 255, 255) : Near(p, CLEAR[0], CLEAR[1], CLEAR[2]))
          << column << ", " << row;
      (on ? lit : unlit)++;
    }
  }
  EXPECT_GT(lit, 10);

  // Out of "Blocked" the hatch is gone.
  mode = fixed::MANUALMODE;
  editpass();
  gl.Present();
  EXPECT_TRUE(Near(gl.Pixel(140, 200), 200, 30, 30));
  EXPECT_TRUE(Near(gl.Pixel(330, 200), CLEAR[0], CLEAR[1], CLEAR[2]));
}

TEST_F(EditorGL, TheTilePageTintsTheSelectedAndTheHoveredCell) {
  // Display pixels: one page cell is 51.2 pixels wide and high.
  auto centre = [](int k) {
    return std::array<int, 2>{int((k % 16 + 0.5) * 51.2), int((k / 16 + 0.5) * 51.2)};
  };
  current_tile = 3;
  editpass();  // the state the page finds when T opens it
  backend->MouseMove(0, centre(5)[0], centre(5)[1]);
  glDisable(GL_LIGHTING);
  tilepagepass();
  gl.Present();

  const auto at = [&](int k) { return gl.Pixel(centre(k)[0], centre(k)[1]); };
  EXPECT_TRUE(Near(at(2), 200, 200 * 200 / 255.0, 200 * 120 / 255.0)) << "selected";
  EXPECT_TRUE(Near(at(5), 200, 200, 200 * 100 / 255.0)) << "hovered";
  EXPECT_TRUE(Near(at(7), 200, 200, 200)) << "plain";
  EXPECT_TRUE(Near(gl.Pixel(12, 12), 200, 30, 30)) << "cell 0";
  EXPECT_TRUE(Near(at(0), CLEAR[0], CLEAR[1], CLEAR[2])) << "cell 0's hole";
  EXPECT_TRUE(Near(gl.Pixel(900, 300), CLEAR[0], CLEAR[1], CLEAR[2])) << "right of the grid";
  EXPECT_TRUE(Near(gl.Pixel(30, 767), 200, 200, 200)) << "row 14 reaches the bottom";
}

}  // namespace
