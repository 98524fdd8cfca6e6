// texrect_test.cpp -- textured rectangles, colours and packed colours.
#include <cmath>

#include "render/colour.h"
#include "render/texrect.h"
#include "tests/render/draw_fixture.h"

namespace {

using TexRectTest = DrawTest;

// Each end is tested on its own: a rectangle is drawn only when x1 is above -64 and x2 is below
// 1088, so -100 to 1087 is culled although it spans the display, and 1000 to 1088 is culled
// although it covers the right edge. A culled rectangle records no call at all.
TEST_F(TexRectTest, QuadsOffEitherSideAreCulledWithoutACall) {
  const struct {
    float x1, x2;
    bool drawn;
  } cases[] = {
      {-64.0f, 0.0f, false},     {-63.9f, 0.1f, true},      {960.0f, 1024.0f, true},
      {1023.9f, 1087.9f, true},  {1024.0f, 1088.0f, false}, {1000.0f, 1088.0f, false},
      {-100.0f, 1087.0f, false},
  };
  for (const auto& c : cases) {
    recgl::Reset();
    TexRect(tiles, 1, c.x1, 0, 0, c.x2, 0, 64);
    EXPECT_EQ(!recgl::Calls().empty(), c.drawn) << c.x1 << " to " << c.x2;
  }
}

TEST_F(TexRectTest, CornersTextureAndRepeat) {
  // The arguments run image, cell, then the first corner (x1, y1, z1) and the third (x2, y2, z2).
  TexRect(tiles, 9, 10, 32, 5, 138, 0, 5);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  const Quad& q = quads[0];
  EXPECT_EQ(q.cell, 9);
  EXPECT_EQ(q.mode, GLenum(GL_POLYGON));
  using P = std::array<float, 3>;
  using T = std::array<float, 2>;
  // The corners go first corner, (x2, y1), third corner, then (x1, y2), all at the one z.
  EXPECT_EQ(q.at, (std::vector<P>{{10, 32, 5}, {138, 32, 5}, {138, 0, 5}, {10, 0, 5}}));
  // 128 wide: the cell stretched once across; 32 tall: its upper half.
  EXPECT_EQ(q.uv, (std::vector<T>{{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}));
  // Without a colour or alpha every vertex is opaque white.
  for (const GLCall& c : recgl::Named("glColor4ubv"))
    EXPECT_EQ(c.args, (std::vector<double>{255, 255, 255, 255}));

  // The repeat is the v of the last two corners. It is the rise |y2 - y1| / 64 when y changes (32
  // gives 0.5, 96 gives 1.5), the depth |z2 - z1| / 64 when only z changes (10 to 74 gives 1), and
  // 0 when neither does.
  const struct {
    float y1, z1, y2, z2, repeat;
  } repeats[] = {
      {32, 0, 0, 0, 0.5f},
      {64, 0, -32, 0, 1.5f},
      {64, 0, 0, 0, 1.0f},
      {0, 0, 64, 0, 1.0f},
      {0, 10, 0, 74, 1.0f},
      {0, 10, 0, -54, 1.0f},
      {5, 10, 5, 10, 0.0f},
      {0, 0, 64, 64, 1.0f},
      // A ramp repeats by its rise alone, however deep it runs.
      {0, 0, 32, 128, 0.5f},
      {96, 10, 0, -22, 1.5f},
      {0, 0, 128, 16, 2.0f},
  };
  for (const auto& r : repeats) {
    recgl::Reset();
    TexRect(tiles, 0, 0, r.y1, r.z1, 64, r.y2, r.z2);
    const auto drawn = Quads();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& uv = drawn[0].uv;
    EXPECT_EQ((std::array<float, 4>{uv[0][1], uv[1][1], uv[2][1], uv[3][1]}),
              (std::array<float, 4>{0, 0, r.repeat, r.repeat}))
        << r.y1 << "," << r.z1 << " to " << r.y2 << "," << r.z2;
  }
}

TEST_F(TexRectTest, ColourAndAlphaReachEveryVertex) {
  // Alpha 0.5 arrives as 127, so 0.5 * 255 = 127.5 is truncated; the colour is sent once per
  // vertex, four times.
  TexRect(tiles, 0, 0, 0, 0, 64, 0, 64, colour::def(255, 200, 120), 0.5f);
  const auto colours = recgl::Named("glColor4ubv");
  ASSERT_EQ(colours.size(), 4u);
  for (const GLCall& c : colours) EXPECT_EQ(c.args, (std::vector<double>{255, 200, 120, 127}));

  // No cell to draw: nothing at all, not even an unmatched glEnd.
  for (int frame : {-1, 256}) {
    recgl::Reset();
    TexRect(tiles, frame, 0, 0, 0, 64, 0, 64);
    EXPECT_TRUE(recgl::Calls().empty()) << frame;
  }
}

// The packed layout is alpha in the top byte then red, green and blue. A null colour is white;
// alpha is clamped to 0..1 (2.0 gives FF, -1.0 gives 00); channels are truncated (255.9 to FF,
// 0.99 to 00, 10.5 to 0A); a default-built colour is black.
TEST(PackedColours, Values) {
  auto fresh = std::make_shared<colour>();
  const struct {
    std::shared_ptr<colour> col;
    float alpha;
    uint32_t packed;
  } cases[] = {
      {nullptr, 1.0f, 0xFFFFFFFFu},
      {colour::def(255, 200, 120), 1.0f, 0xFFFFC878u},
      {colour::def(255, 255, 100), 1.0f, 0xFFFFFF64u},
      {nullptr, 0.5f, 0x7FFFFFFFu},
      {nullptr, 0.25f, 0x3FFFFFFFu},
      {nullptr, 2.0f, 0xFFFFFFFFu},
      {nullptr, -1.0f, 0x00FFFFFFu},
      {colour::def(255.9, 0.99, 10.5), 1.0f, 0xFFFF000Au},
      {fresh, 1.0f, 0xFF000000u},
  };
  for (const auto& c : cases)
    EXPECT_EQ(uint32_t(packRGBA(c.col, c.alpha)), c.packed) << std::hex << c.packed;
  // The result is signed, so opaque white compares equal to -1, and a NaN alpha leaves the alpha
  // byte 0.
  EXPECT_EQ(packRGBA(nullptr, 1.0f), -1);
  EXPECT_EQ(packRGBA(nullptr, std::nanf("")) >> 24 & 255, 0);
}

// A headless backend that keeps the colours the 2-D drawing is given.
class ColourBackend : public HeadlessBackend {
 public:
  // seen must point to a live vector before anything is drawn; each override replaces it with the
  // latest colour.
  std::vector<int>* seen;
  void ClearPicture(int r, int g, int b) override { *seen = {r, g, b}; }
  void DrawPicture(const TImage&, int, float, float, int r, int g, int b) override {
    *seen = {r, g, b};
  }
};

TEST(PackedColours, SetclsAndSetHandTruncatedChannelsToTheDrawing) {
  std::vector<int> seen;
  auto backend = std::make_unique<ColourBackend>();
  backend->seen = &seen;
  InstallBackend(std::move(backend));
  ASSERT_TRUE(Graphics(1024, 768));
  // The colour keeps 255.9 as given; only the channels handed to the drawing are truncated, to
  // 255, 0 and 10.
  auto c = colour::def(255.9, 0.5, 10.0);
  EXPECT_EQ(c->r, 255.9);
  EXPECT_EQ(c->setcls(), 0);
  Cls();
  EXPECT_EQ(seen, (std::vector<int>{255, 0, 10}));
  auto picture = std::make_shared<TImage>();
  picture->pixmaps.push_back(std::make_shared<TPixmap>());
  // set() colours the next DrawImage the same way: 1.7, 2.2 and 3.9 arrive as 1, 2 and 3.
  colour::def(1.7, 2.2, 3.9)->set();
  DrawImage(picture, 0, 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  EndGraphics();
}

}  // namespace
