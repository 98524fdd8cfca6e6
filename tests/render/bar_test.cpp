// bar_test.cpp -- the bottom bar.
#include "render/bar.h"
#include "tests/render/draw_fixture.h"

namespace {

constexpr int ZOFF = -384;
using BarTest = DrawTest;

TEST_F(BarTest, TwentyFixedQuadsWithTheDepthTestOff) {
  recgl::Reset();
  glEnable(GL_DEPTH_TEST);
  recgl::ClearCalls();
  drawbar(ZOFF);
  const auto steps = Steps();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].kind, Step::DEPTHOFF);
  EXPECT_FALSE(recgl::Enabled(GL_DEPTH_TEST));
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 21u);

  const float near = 716.8f + float(ZOFF), far = 780.8f + float(ZOFF);
  EXPECT_EQ(far - near, 64.0f);
  std::vector<std::pair<int, Corners>> expected;
  for (int k = 0; k <= 10; k++)
    expected.push_back({136, {0, 0, float(64 * k + ZOFF), 64, 0, float(64 * k + 64 + ZOFF)}});
  for (int k = 0; k <= 6; k++)
    expected.push_back({152 + k, {float(64 + 64 * k), 0, near, float(128 + 64 * k), 0, far}});
  for (int k = 0; k <= 1; k++)
    expected.push_back({216 + k, {float(772 + 64 * k), 0, near, float(836 + 64 * k), 0, far}});
  for (size_t n = 0; n < expected.size(); n++) {
    EXPECT_EQ(quads[n].cell, expected[n].first) << n;
    EXPECT_EQ(quads[n].corners(), expected[n].second) << n;
    EXPECT_EQ(quads[n].uv[2], (std::array<float, 2>{1, 1})) << n;
  }
}

TEST_F(BarTest, TheCountShowsOneOrTwoDigitGlyphs) {
  const struct {
    int orbs;
    std::vector<int> cells;  // the glyphs after the 20 fixed quads
  } cases[] = {
      {0, {218}},       {5, {223}},        {6, {234}},          {9, {237}},
      {10, {219, 218}}, {16, {219, 234}},  {60, {234, 218}},    {66, {234, 234}},
      {99, {237, 237}}, {100, {237, 237}}, {12345, {237, 237}},
  };
  for (const auto& c : cases) {
    recgl::Reset();
    orbs = c.orbs;
    drawbar(ZOFF);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 20 + c.cells.size()) << c.orbs;
    std::vector<int> cells;
    for (size_t n = 20; n < quads.size(); n++) cells.push_back(quads[n].cell);
    EXPECT_EQ(cells, c.cells) << c.orbs << " orbs";
    EXPECT_EQ(quads[20].at[0][0], 860);
    EXPECT_EQ(quads[20].at[1][0], 924);
    if (c.cells.size() == 2) {
      EXPECT_EQ(quads[21].at[0][0], 884);
      EXPECT_EQ(quads[21].at[1][0], 948);
    }
  }
}

}  // namespace
