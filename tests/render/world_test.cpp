// world_test.cpp -- world drawing: crumble timer, fronts, tops, orbs, scroll, shadow and ball.
#include "render/world.h"

#include <algorithm>

#include "render/camera.h"
#include "tests/render/draw_fixture.h"
#include "tests/support/fixednumbers.h"

namespace {

constexpr int ZOFF = fixed::VIEWZOFF;

// The quads drawn for cell (i, j) with ox 0: those whose x starts at 64 i.
std::vector<Quad> CellQuads(int i) {
  std::vector<Quad> out;
  for (const Quad& q : Quads())
    if (q.at[0][0] == float(64 * i) && q.cell != fixed::BALLCELL && q.cell != fixed::SHADOWCELL)
      out.push_back(q);
  return out;
}

using WorldTest = DrawTest;

TEST_F(WorldTest, ACrumblingTileSinksFourAFrameAndIsGoneInTheTwentySixthFrame) {
  const int i = 3, j = 4, H = 1;
  map[i][j] = fixed::CRUMBLETILE;
  height[i][j] = H;
  height[i][j + 1] = H;  // no front face
  const float z0 = float(64 * j + ZOFF);

  // Untouched: cell 209 at y 32 H + 1, one unit nearer than the cell.
  drawworld(0, ZOFF);
  auto quads = CellQuads(i);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].cell, 209);
  EXPECT_EQ(quads[0].corners(), (Corners{192, 33, z0 + 1, 256, 33, z0 + 65}));

  state[i][j] = fixed::TOUCHED;  // frame F: the bounce comes before the drawing
  for (int k = 0; k <= 26; k++) {
    recgl::Reset();
    mapx = 0;
    drawworld(0, ZOFF);
    quads = CellQuads(i);
    if (k <= 24) {
      ASSERT_EQ(quads.size(), 1u) << "frame F + " << k;
      EXPECT_EQ(quads[0].at[0][1], float(32 * H + 1 - 4 * (k + 1))) << "frame F + " << k;
      EXPECT_EQ(state[i][j], fixed::TOUCHED);
    } else {
      EXPECT_TRUE(quads.empty()) << "frame F + " << k;
      EXPECT_EQ(state[i][j], fixed::CRUMBLED);
      EXPECT_EQ(timer[i][j], k == 25 ? 104 : 0);
    }
  }
}

TEST_F(WorldTest, TimersOfOtherVisitedCellsAreZeroed) {
  map[2][1] = fixed::ORBTILE;
  state[2][1] = fixed::TOUCHED;  // a taken orb
  timer[2][1] = 40;
  timer[200][3] = 9;  // column MAPWIDTH is visited
  timer[201][3] = 9;  // beyond it is not
  timer[5][11] = 9;   // nor is row 11
  drawworld(0, ZOFF);
  EXPECT_EQ(timer[2][1], 0);
  EXPECT_EQ(state[2][1], fixed::TOUCHED);
  EXPECT_EQ(timer[200][3], 0);
  EXPECT_EQ(timer[201][3], 9);
  EXPECT_EQ(timer[5][11], 9);
}

TEST_F(WorldTest, FrontFacesFollowTheHeightsOfTheCellAndTheOneInFront) {
  const struct {
    int h, ahead, row;
    bool face;
    float top, bottom;  // y range of the face
    float repeat;
  } cases[] = {
      {0, 0, 5, false, 0, 0, 0},      {1, 0, 5, true, 32, 0, 0.5f},  {1, 1, 5, false, 0, 0, 0},
      {1, 2, 5, false, 0, 0, 0},      {2, 0, 5, true, 64, 0, 1},     {2, 1, 5, true, 64, 32, 0.5f},
      {2, 2, 5, false, 0, 0, 0},      {2, 3, 5, false, 0, 0, 0},     {2, 1, 8, true, 64, 32, 0.5f},
      {2, 1, 9, true, 64, 0, 1},      {2, 1, 10, true, 64, 0, 1},    {2, 2, 10, false, 0, 0, 0},
      {3, 0, 5, true, 64, -32, 1.5f}, {3, 2, 5, true, 64, 32, 0.5f}, {4, 3, 9, true, 64, -64, 2},
  };
  for (const auto& c : cases) {
    SetUp();
    const int i = 4;
    height[i][c.row] = uint8_t(c.h);
    height[i][c.row + 1] = uint8_t(c.ahead);
    front[i][c.row] = 77;  // drawn with cell 76; no top (map 0)
    drawworld(0, ZOFF);
    const auto quads = CellQuads(i);
    SCOPED_TRACE("height " + std::to_string(c.h) + " before " + std::to_string(c.ahead) +
                 " on row " + std::to_string(c.row));
    ASSERT_EQ(quads.size(), c.face ? 1u : 0u);
    if (!c.face) continue;
    const float z1 = float(64 * (c.row + 1) + ZOFF);
    EXPECT_EQ(quads[0].cell, 76);
    EXPECT_EQ(quads[0].corners(), (Corners{256, c.top, z1, 320, c.bottom, z1}));
    EXPECT_EQ(quads[0].uv[2][1], c.repeat);
  }
}

// A cell with both draws its front face first and its top over it, then an orb's sprite.
TEST_F(WorldTest, ACellsFaceComesBeforeItsTop) {
  const struct {
    const char* what;
    int h, tile;
    std::vector<int> cells;  // in the order drawn
  } cases[] = {
      {"low face, ordinary top", 1, 5, {2, 4}},
      {"raised face, ordinary top", 2, 5, {2, 4}},
      {"low face, crumbling top", 1, fixed::CRUMBLETILE, {2, 209}},
      {"raised face, orb", 2, fixed::ORBTILE, {2, 231, fixed::ORBCELL}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    height[3][4] = uint8_t(c.h);  // nothing in front of it
    map[3][4] = uint16_t(c.tile);
    front[3][4] = 3;
    drawworld(0, ZOFF);
    std::vector<int> cells;
    for (const Quad& q : CellQuads(3)) cells.push_back(q.cell);
    EXPECT_EQ(cells, c.cells);
  }
}

TEST_F(WorldTest, TopsOrbsAndCellsThatNameNoSheetCell) {
  // Column 1: an ordinary top at height 0; a crumbled cell of height 2 with its face and no top;
  // an untouched orb at height 1 with its sprite drawn without the depth test; a taken orb.
  map[1][0] = 5;
  map[1][2] = 9;
  height[1][2] = 2;
  front[1][2] = 3;
  state[1][2] = fixed::CRUMBLED;
  map[1][4] = fixed::ORBTILE;
  height[1][4] = 1;
  height[1][5] = 1;
  map[1][6] = fixed::ORBTILE;
  state[1][6] = fixed::TOUCHED;
  // Column 2: a face whose front is 0, tops of 256 (cell 255), 257 and 300 (no cell).
  height[2][0] = 1;
  map[2][1] = 256;
  map[2][2] = 257;
  map[2][3] = 300;
  drawworld(0, ZOFF);

  std::vector<std::pair<int, Corners>> seen;
  std::vector<int> kinds;
  for (const Step& s : Steps()) {
    kinds.push_back(s.kind);
    if (s.kind == Step::QUAD && s.quad.cell != fixed::BALLCELL && s.quad.cell != fixed::SHADOWCELL)
      seen.push_back({s.quad.cell, s.quad.corners()});
  }
  const std::vector<std::pair<int, Corners>> expected = {
      {4, {64, 0, -384, 128, 0, -320}},    {2, {64, 64, -192, 128, 0, -192}},
      {231, {64, 32, -128, 128, 32, -64}}, {fixed::ORBCELL, {64, 80, -96, 128, 16, -96}},
      {230, {64, 0, 0, 128, 0, 64}},       {255, {128, 0, -320, 192, 0, -256}},
  };
  EXPECT_EQ(seen, expected);
  // The sprite is the only quad drawn with the depth test off.
  std::vector<int> around;
  for (size_t k = 0; k < kinds.size(); k++)
    if (kinds[k] != Step::QUAD) around.push_back(int(k));
  ASSERT_EQ(around.size(), 2u);
  EXPECT_EQ(kinds[size_t(around[0])], Step::DEPTHOFF);
  EXPECT_EQ(kinds[size_t(around[1])], Step::DEPTHON);
  EXPECT_EQ(around[1] - around[0], 2);
}

TEST_F(WorldTest, TheBallIsDrawnOnceEitherBeforeOrAfterTheLevel) {
  map[2][0] = 1;  // one level quad to place the ball against
  const struct {
    int falling;
    float bally;
    bool early, shadow;
  } cases[] = {
      {1, 15.9f, true, true},  {1, 16.0f, false, true}, {0, 5.0f, false, false},
      {0, 8.0f, false, false}, {0, 8.5f, false, true},  {1, -100.0f, true, false},
  };
  for (const auto& c : cases) {
    recgl::Reset();
    falling = c.falling;
    bally = c.bally;
    mapx = 100;
    drawworld(-100, ZOFF);
    const auto quads = Quads();
    SCOPED_TRACE("falling " + std::to_string(c.falling) + " at " + std::to_string(c.bally));
    ASSERT_EQ(QuadsOfCell(fixed::BALLCELL).size(), 1u);
    ASSERT_EQ(QuadsOfCell(fixed::SHADOWCELL).size(), c.shadow ? 1u : 0u);
    const Quad& ball = c.early ? quads.front() : quads.back();
    EXPECT_EQ(ball.cell, fixed::BALLCELL);
    // The early ball uses the scroll before this frame's step, the late one the scroll after.
    const float m = c.early ? 100.0f : 101.0f;
    EXPECT_EQ(ball.corners(), (Corners{200 - 32 - m, c.bally - 32, 100 + ZOFF, 200 + 32 - m,
                                       c.bally + 32, 100 + ZOFF}));
    if (c.shadow) {
      EXPECT_EQ(QuadsOfCell(fixed::SHADOWCELL)[0].corners(),
                (Corners{200 - 32 - 101.0f, 2, 100 - 32 + ZOFF + 2, 200 + 32 - 101.0f, 2,
                         100 + 32 + ZOFF + 2}));
    }
  }
}

TEST_F(WorldTest, TheLevelUsesOxWhileTheBallUsesTheScrollAsItStands) {
  // The frame of a death: ox taken at the frame's start, mapx already reset.
  map[10][0] = 1;
  mapx = 0;
  drawworld(-500, ZOFF);
  EXPECT_EQ(QuadsOfCell(0)[0].at[0][0], 640 - 500);
  EXPECT_EQ(QuadsOfCell(fixed::BALLCELL)[0].at[0][0], 200 - 32 - 1.0f);
}

TEST_F(WorldTest, TheScrollStopsAtTheLevelsEnd) {
  const struct {
    int width;
    float before, after;
  } cases[] = {
      {200, 0, 1},
      {200, 11775, 11776},
      {200, 11776, 11776},
      {200, 11775.5f, 11776},
      {10, 0, -384},
      {10, -384, -384},
      {250, 0, 1},
      {INT32_MAX, 5e9f, 5e9f + 1},
      {INT32_MIN, 0, float(int64_t(INT32_MIN) * 64 - 1024)},
  };
  for (const auto& c : cases) {
    SetUp();
    MAPWIDTH = c.width;
    mapx = c.before;
    drawworld(0, ZOFF);
    EXPECT_EQ(mapx, c.after) << "width " << c.width << " from " << c.before;
  }
  // A level of 250 columns or more visits the grid's columns and no more.
  SetUp();
  MAPWIDTH = 100000;
  map[249][0] = 1;
  timer[249][0] = 7;
  drawworld(-249 * 64, ZOFF);
  EXPECT_EQ(timer[249][0], 0);
  EXPECT_EQ(QuadsOfCell(0).size(), 1u);
}

TEST_F(WorldTest, ANarrowLevelEndsAtTheDisplaysRightEdge) {
  MAPWIDTH = 10;
  for (int i = 0; i < 10; i++) map[i][0] = 1;
  drawworld(0, ZOFF);  // first frame: scroll becomes -384
  recgl::Reset();
  const int ox = 384;  // Int(-mapx) of the next frame
  drawworld(ox, ZOFF);
  float right = 0;
  for (const Quad& q : QuadsOfCell(0)) right = std::max(right, q.at[1][0]);
  EXPECT_EQ(right, 1024);
}

}  // namespace
