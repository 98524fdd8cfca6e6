// tpoly_test.cpp -- the quad emitter and its vertex records.
#include <cmath>
#include <cstring>

#include "render/tpoly.h"
#include "tests/render/draw_fixture.h"
#include "tests/support/fixednumbers.h"

namespace {

using Args = std::vector<double>;

// n slots of records k = 0, 1, ... at (k, 10 + k, 20 + k) with u = k / 10, v = 1 + k, colour c.
std::vector<float> Records(int n, int32_t c = -1) {
  // Whole records are written at each multiple of SLOTS, record k being i / SLOTS; slots after the
  // last whole record stay zero. Thirty-six slots give the four vertices the tests draw.
  std::vector<float> v(size_t(n), 0.0f);
  for (int i = 0; i + PolyVertex::SLOTS <= n; i += PolyVertex::SLOTS) {
    const float k = float(i / PolyVertex::SLOTS);
    PolyVertex::Set(&v[size_t(i)], k, 10 + k, 20 + k, c, k / 10, 1 + k);
  }
  return v;
}

using TPolyTest = DrawTest;

// Draw records the state first (texture on, bind of TEXTUREBASE + 7, nearest minification, flat
// shading), then glBegin and four calls per vertex; with end flag 0 the closing glEnd comes from
// _End, for 5 + 16 + 1 = 22 calls.
TEST_F(TPolyTest, OneQuadIsTwentyTwoCallsInOrder) {
  const std::vector<float> verts = Records(36);
  TPoly::_Begin();
  EXPECT_TRUE(recgl::Calls().empty()) << "_Begin makes no call";
  TPoly::Draw(tiles, 7, verts.data(), 36, fixed::POLYGONMODE, 0);
  TPoly::_End();

  std::vector<std::pair<std::string, Args>> expected = {
      {"glEnable", {GL_TEXTURE_2D}},
      {"glBindTexture", {GL_TEXTURE_2D, TEXTUREBASE + 7}},
      {"glTexParameteri", {GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST}},
      {"glShadeModel", {GL_FLAT}},
      {"glBegin", {GL_POLYGON}},
  };
  for (int k = 0; k < 4; k++) {
    const double f = k;
    expected.push_back({"glColor4ubv", {255, 255, 255, 255}});
    expected.push_back({"glNormal3f", {0, 0, 1}});
    // u is divided in float and then widened, so it matches the float k / 10 that Records stored
    // rather than the double 0.1 * k.
    expected.push_back({"glTexCoord2f", {double(float(f) / 10), 1 + f}});
    expected.push_back({"glVertex3f", {f, 10 + f, 20 + f}});
  }
  expected.push_back({"glEnd", {}});

  const auto& calls = recgl::Calls();
  ASSERT_EQ(calls.size(), 22u);
  for (size_t i = 0; i < calls.size(); i++) {
    EXPECT_EQ(calls[i].name, expected[i].first) << i;
    EXPECT_EQ(calls[i].args, expected[i].second) << i;
  }
}

// The colour slot holds the packed bits of a float, read as alpha, red, green, blue from the top
// byte: 0x7F800001 becomes red 128, green 0, blue 1, alpha 127.
TEST_F(TPolyTest, TheColourSlotTravelsAsRawBits) {
  // Opaque white and a signalling-NaN pattern are NaNs as floats; any float handling would
  // change them.
  const struct {
    uint32_t packed;
    Args rgba;
  } cases[] = {
      {0xFFFFFFFFu, {255, 255, 255, 255}},
      {0x80FF0000u, {255, 0, 0, 128}},
      {0x7F800001u, {128, 0, 1, 127}},
      {0x00000000u, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<float> verts = Records(36, int32_t(c.packed));
    uint32_t bits;
    // The slot is checked for its exact bits before drawing, so a change made on the way into
    // Records is told apart from one made by Draw.
    std::memcpy(&bits, &verts[PolyVertex::COLOUR], 4);
    EXPECT_EQ(bits, c.packed);
    recgl::Reset();
    TPoly::Draw(tiles, 0, verts.data(), 36, fixed::POLYGONMODE, 0);
    const auto colours = recgl::Named("glColor4ubv");
    ASSERT_EQ(colours.size(), 4u);
    for (const GLCall& call : colours) EXPECT_EQ(call.args, c.rgba) << std::hex << c.packed;
  }
}

// Of the counts tried only positive multiples of 18 draw: 27 is three whole records but odd, while
// 12 and 24 are even but not whole records.
TEST_F(TPolyTest, MalformedArraysAndCellsWithoutTextureDrawNothing) {
  const std::vector<float> verts = Records(72);
  // Too short, odd, or not whole records (12, 24: even yet partial).
  for (int n : {0, 2, 4, 6, 8, 9, 12, 24, 27, 35, 37, -36}) {
    recgl::Reset();
    TPoly::Draw(tiles, 0, verts.data(), n, fixed::POLYGONMODE, 1);
    EXPECT_TRUE(recgl::Calls().empty()) << n << " slots";
  }
  // Cells -1, 256 and 65535, like a null vertex array below, record nothing.
  for (int frame : {-1, 256, 65535}) {
    recgl::Reset();
    TPoly::Draw(tiles, frame, verts.data(), 36, fixed::POLYGONMODE, 1);
    EXPECT_TRUE(recgl::Calls().empty()) << "frame " << frame;
  }
  recgl::Reset();
  TPoly::Draw(tiles, 0, nullptr, 36, fixed::POLYGONMODE, 1);
  EXPECT_TRUE(recgl::Calls().empty());

  recgl::Reset();
  // The vertex count follows the slot count: 18 slots give two vertices, 72 give eight.
  TPoly::Draw(tiles, 0, verts.data(), 18, fixed::POLYGONMODE, 0);
  EXPECT_EQ(recgl::Named("glVertex3f").size(), 2u);
  recgl::Reset();
  TPoly::Draw(tiles, 0, verts.data(), 72, fixed::POLYGONMODE, 0);
  EXPECT_EQ(recgl::Named("glVertex3f").size(), 8u);
}

// Any draw mode other than POLYGONMODE (0 and 9 here) begins a triangle strip, and only an end
// flag of exactly 1 makes Draw close with glEnd itself.
TEST_F(TPolyTest, DrawModeEndFlagAndImage) {
  const std::vector<float> verts = Records(36);
  const struct {
    int drawmode;
    int endflag;
    GLenum primitive;
    bool ends;
  } cases[] = {
      {fixed::POLYGONMODE, 0, GL_POLYGON, false}, {0, 0, GL_TRIANGLE_STRIP, false},
      {9, 0, GL_TRIANGLE_STRIP, false},           {fixed::POLYGONMODE, 1, GL_POLYGON, true},
      {fixed::POLYGONMODE, 2, GL_POLYGON, false}, {fixed::POLYGONMODE, -1, GL_POLYGON, false},
  };
  for (const auto& c : cases) {
    recgl::Reset();
    TPoly::Draw(tiles, 3, verts.data(), 36, c.drawmode, c.endflag);
    const auto names = recgl::Names();
    EXPECT_EQ(recgl::Named("glBegin")[0].args[0], c.primitive) << c.drawmode;
    EXPECT_EQ(names.back() == "glEnd", c.ends) << c.endflag;
  }

  // Any image, or none: the texture always comes from tiles_tex; each quad binds again.
  recgl::Reset();
  auto other = std::make_shared<TImage>();
  TPoly::Draw(other, 5, verts.data(), 36, fixed::POLYGONMODE, 1);
  TPoly::Draw(nullptr, 5, verts.data(), 36, fixed::POLYGONMODE, 1);
  TPoly::Draw(tiles, 6, verts.data(), 36, fixed::POLYGONMODE, 1);
  const auto binds = recgl::Named("glBindTexture");
  ASSERT_EQ(binds.size(), 3u);
  EXPECT_EQ(binds[0].args[1], TEXTUREBASE + 5);
  EXPECT_EQ(binds[1].args[1], TEXTUREBASE + 5);
  EXPECT_EQ(binds[2].args[1], TEXTUREBASE + 6);
  EXPECT_EQ(recgl::Named("glTexParameteri").size(), 3u);

  recgl::Reset();
  // Initialise records only the enabling of GL_COLOR_MATERIAL.
  TPoly::Initialise();
  EXPECT_EQ(recgl::Names(), std::vector<std::string>{"glEnable"});
  EXPECT_EQ(recgl::Calls()[0].args, Args{GL_COLOR_MATERIAL});
}

}  // namespace
