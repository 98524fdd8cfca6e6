// gltext_test.cpp -- debug text on the recording OpenGL: the glyph table, where and how the
// glyphs are sent, and the state left as it was.
#include "platform/text/gltext.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/text/glyphs.h"
#include "tests/support/drawn_text.h"
#include "tests/support/recording_gl.h"

namespace {

// Each test starts on a headless 1024 x 768 display with the call record reset after GLGraphics,
// so only calls made during the test are seen.
class GLText : public testing::Test {
 protected:
  void SetUp() override {
    InstallHeadless();
    ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
    recgl::Reset();
  }
};

TEST(Glyphs, EveryPrintableCodeHasAGlyphOfItsOwnInsideItsCell) {
  std::set<std::vector<uint8_t>> seen;
  // Walks every code from FIRSTGLYPH to LASTGLYPH. A set of whole glyph rows catches duplicates,
  // because insert returns false for a pattern already seen.
  for (int code = FIRSTGLYPH; code <= LASTGLYPH; code++) {
    SCOPED_TRACE(code);
    const uint8_t* g = GLYPHS[code - FIRSTGLYPH];
    int ink = 0;
    // Ink is the count of set bits over every row of the cell.
    for (int row = 0; row < GLYPHHEIGHT; row++) ink += __builtin_popcount(g[row]);
    if (code == ' ')
      EXPECT_EQ(ink, 0);
    else
      EXPECT_GT(ink, 0);
    EXPECT_TRUE(seen.insert(std::vector<uint8_t>(g, g + GLYPHHEIGHT)).second) << "a duplicate";
  }
  // Capitals stand on the baseline, four rows above the cell's bottom; descenders go below it.
  const uint8_t* h = GLYPHS['H' - FIRSTGLYPH];
  // Row 0 is the cell's bottom, so rows 0 to 3 of 'H' are empty and row 4 is its baseline.
  for (int row = 0; row < 4; row++) EXPECT_EQ(h[row], 0) << row;
  EXPECT_NE(h[4], 0);
  const uint8_t* g = GLYPHS['g' - FIRSTGLYPH];
  // 'g' must have ink in row 1 or row 2, below the baseline.
  EXPECT_NE(g[1] | g[2], 0);
}

TEST_F(GLText, EachCharacterIsOneBitmapOfItsGlyphFromTheTopLeftCornerGiven) {
  GLDrawText("Mode: [T] 0~", 40, 60);
  const std::vector<DrawnText> texts = DrawnTexts(recgl::Calls());
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Mode: [T] 0~");
  EXPECT_EQ(texts[0].x, 40);
  EXPECT_EQ(texts[0].y, 60);
  // Window rows count from the bottom: the cell's bottom row is 768 - 60 - 16.
  ASSERT_EQ(recgl::Named("glWindowPos2i").size(), 1u);
  EXPECT_EQ(recgl::Named("glWindowPos2i")[0].args, (std::vector<double>{40, 692}));
}

TEST_F(GLText, BytesWithoutAGlyphAdvanceABlankCell) {
  // Bytes 7, 200 and 31 have no glyph, yet each still costs one glBitmap call: 5 calls for 5
  // bytes, read back as spaces.
  const std::string text = std::string("a") + char(7) + char(200) + char(31) + "b";
  GLDrawText(text, 0, 0);
  ASSERT_EQ(recgl::Named("glBitmap").size(), 5u);
  EXPECT_EQ(DrawnTexts(recgl::Calls())[0].text, "a   b");
}

TEST_F(GLText, DrawsInTheCurrentColourUntexturedAndLeavesTheStateAsItWas) {
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  recgl::ClearCalls();
  GLDrawText("Save: [0]", 320, 60);

  // The drawing is bracketed by glPushAttrib and glPopAttrib. No glColor call is made, so the
  // glyphs take the caller's current colour.
  const std::vector<std::string> names = recgl::Names();
  EXPECT_EQ(names.front(), "glPushAttrib");
  EXPECT_EQ(names.back(), "glPopAttrib");
  EXPECT_EQ(recgl::Named("glPushAttrib")[0].args[0], double(GL_CURRENT_BIT | GL_ENABLE_BIT));
  for (const std::string& n : names) EXPECT_EQ(n.find("glColor"), std::string::npos) << n;
  // Before the first bitmap: texturing and the depth test off, rows packed a byte apart.
  bool texture = true, depth = true, packed = false;
  // Only the calls before the first glBitmap are checked, since those set the state that the
  // glyphs are drawn with.
  for (const GLCall& c : recgl::Calls()) {
    if (c.name == "glBitmap") break;
    if (c.name == "glDisable" && c.args[0] == GL_TEXTURE_2D) texture = false;
    if (c.name == "glDisable" && c.args[0] == GL_DEPTH_TEST) depth = false;
    // Blending is left as the caller set it, so turning it off counts as a failure.
    if (c.name == "glDisable" && c.args[0] == GL_BLEND) ADD_FAILURE() << "blending turned off";
    if (c.name == "glPixelStorei" && c.args[0] == GL_UNPACK_ALIGNMENT) packed = c.args[1] == 1;
  }
  EXPECT_FALSE(texture);
  EXPECT_FALSE(depth);
  EXPECT_TRUE(packed);
  // After the pop, each capability the test enabled is on again.
  EXPECT_TRUE(recgl::Enabled(GL_TEXTURE_2D));
  EXPECT_TRUE(recgl::Enabled(GL_DEPTH_TEST));
  EXPECT_TRUE(recgl::Enabled(GL_BLEND));
  // One client-attribute pop puts back the unpack alignment that was changed for the bitmaps.
  EXPECT_EQ(recgl::Named("glPopClientAttrib").size(), 1u);
}

TEST_F(GLText, NothingIsDrawnWithoutADisplayOrWithoutText) {
  // An empty string makes no GL call, and after EndGraphics no call is made even for real text.
  GLDrawText("", 40, 40);
  EXPECT_TRUE(recgl::Calls().empty());
  EndGraphics();
  GLDrawText("Height", 40, 40);
  EXPECT_TRUE(recgl::Calls().empty());
}

}  // namespace
