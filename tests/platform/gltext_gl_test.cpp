// gltext_gl_test.cpp -- debug text drawn by Mesa's software renderer in an offscreen context and
// read back pixel by pixel against the glyph table.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/text/gltext.h"
#include "platform/text/glyphs.h"
#include "tests/support/offscreen_gl.h"

// In the sanitizer build: Mesa's driver leaves records behind from a module it has unloaded.
extern "C" int __lsan_is_turned_off() {
  return 1;
}

namespace {

bool Lit(char c, int column, int row) {
  const uint8_t* g = GLYPHS[c - FIRSTGLYPH];
  return (g[GLYPHHEIGHT - 1 - row] & (0x80 >> column)) != 0;
}

class GLTextReal : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl.Open(1024, 768)) << gl.Error();
    InstallHeadless();
    ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  // Every pixel of the text's cells, and of a border of 2 around them, is the colour where the
  // glyph has a pixel and the background elsewhere.
  void ExpectText(const std::string& text, int x, int y, uint32_t ink, uint32_t paper) {
    for (int py = y - 2; py < y + GLYPHHEIGHT + 2; py++) {
      for (int px = x - 2; px < x + int(text.size()) * GLYPHWIDTH + 2; px++) {
        if (px < 0 || py < 0 || px >= 1024 || py >= 768) continue;
        const int i = (px - x) / GLYPHWIDTH;
        const bool inside = px >= x && py >= y && py < y + GLYPHHEIGHT && i < int(text.size());
        const bool lit = inside && Lit(text[i], (px - x) % GLYPHWIDTH, py - y);
        ASSERT_EQ(gl.Pixel(px, py) | 0xFF, (lit ? ink : paper) | 0xFF) << px << ", " << py;
      }
    }
  }

  OffscreenGL gl;
};

TEST_F(GLTextReal, TheGlyphsLandAtTheirPixelsInTheCurrentColour) {
  glColor4ub(200, 100, 50, 255);
  GLDrawText("Height:   [SPACE] 1", 40, 40);
  ExpectText("Height:   [SPACE] 1", 40, 40, 0xC86432FF, 0x000000FF);
}

TEST_F(GLTextReal, ABoundTextureAndANearerDepthChangeNothing) {
  // A red texture bound and enabled, the depth buffer cleared to the nearest depth: text that
  // were textured would be red, text that were depth-tested would not show.
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const uint8_t red[4] = {255, 0, 0, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, red);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glClearDepth(0.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glColor4ub(255, 255, 255, 255);
  GLDrawText("Save: [0]", 320, 60);
  ExpectText("Save: [0]", 320, 60, 0xFFFFFFFF, 0x000000FF);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  glDeleteTextures(1, &name);
}

TEST_F(GLTextReal, TextPartlyOffTheDisplayShowsItsVisiblePart) {
  glColor4ub(255, 255, 255, 255);
  GLDrawText("Mode", -12, -5);
  ExpectText("Mode", -12, -5, 0xFFFFFFFF, 0x000000FF);
  GLDrawText("Auto", 1000, 760);
  ExpectText("Auto", 1000, 760, 0xFFFFFFFF, 0x000000FF);
}

}  // namespace
