// bar_test.cpp -- the bottom bar: where each of its cells lands, the count's glyphs, the drawing
// order and the depth test.
#include "render/bar.h"

#include <climits>
#include <ostream>

#include "render/camera.h"
#include "tests/render/draw_fixture.h"
#include "tests/support/fixednumbers.h"

namespace {

constexpr int ZOFF = fixed::VIEWZOFF;

// One cell of the bar as drawn: a quad flat at y 0 from (x1, z1) to (x2, z2).
struct Cell {
  int cell;
  float x1, x2, z1, z2;
  bool operator==(const Cell& o) const {
    return cell == o.cell && x1 == o.x1 && x2 == o.x2 && z1 == o.z1 && z2 == o.z2;
  }
};

std::ostream& operator<<(std::ostream& out, const Cell& c) {
  return out << "cell " << c.cell << " x " << c.x1 << " to " << c.x2 << ", z " << c.z1 << " to "
             << c.z2;
}

// The bar's quads in drawing order, each checked to be flat at y 0 with its cell mapped once,
// (0, 0) at (x1, z1) and (1, 1) at (x2, z2).
std::vector<Cell> BarCells() {
  using P = std::array<float, 3>;
  using T = std::array<float, 2>;
  std::vector<Cell> cells;
  for (const Quad& q : Quads()) {
    if (q.at.size() != 4) {
      ADD_FAILURE() << "cell " << q.cell << " has " << q.at.size() << " corners";
      continue;
    }
    const Cell c{q.cell, q.at[0][0], q.at[2][0], q.at[0][2], q.at[2][2]};
    EXPECT_EQ(q.at,
              (std::vector<P>{{c.x1, 0, c.z1}, {c.x2, 0, c.z1}, {c.x2, 0, c.z2}, {c.x1, 0, c.z2}}))
        << "cell " << q.cell;
    EXPECT_EQ(q.uv, (std::vector<T>{{0, 0}, {1, 0}, {1, 1}, {0, 1}})) << "cell " << q.cell;
    cells.push_back(c);
  }
  return cells;
}

std::vector<int> CellNumbers(const std::vector<Cell>& cells) {
  std::vector<int> out;
  for (const Cell& c : cells) out.push_back(c.cell);
  return out;
}

// The z range of the bottom row (label, icon and count): screen rows 716.8 to 780.8, in floats.
float RowTop(int zoff) {
  return 716.8f + float(zoff);
}
float RowBottom(int zoff) {
  return 780.8f + float(zoff);
}

using BarTest = DrawTest;

TEST_F(BarTest, DrawnOverEverythingInOrderStripLabelIconTensUnits) {
  glEnable(GL_DEPTH_TEST);  // as the camera leaves it
  recgl::ClearCalls();
  orbs = 42;
  drawbar(ZOFF);
  const auto steps = Steps();
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].kind, Step::DEPTHOFF) << "the depth test goes off before the first cell";
  for (const Step& s : steps) EXPECT_NE(s.kind, Step::DEPTHON);
  EXPECT_FALSE(recgl::Enabled(GL_DEPTH_TEST)) << "and stays off to the end of the frame";

  // Later cells cover earlier ones: the tens glyph the second icon cell, the units the tens.
  const std::vector<int> order = {136, 136, 136, 136, 136, 136, 136, 136, 136, 136, 136,  // strip
                                  152, 153, 154, 155, 156, 157, 158,                      // label
                                  216, 217,                                               // icon
                                  222, 220};                                              // 4, 2
  EXPECT_EQ(CellNumbers(BarCells()), order);
}

TEST_F(BarTest, TheStripRunsDownTheLeftEdgeWithoutGaps) {
  for (int zoff : {ZOFF, 0}) {
    SCOPED_TRACE(zoff);
    recgl::Reset();
    drawbar(zoff);
    const auto cells = BarCells();
    ASSERT_GT(cells.size(), 11u);
    EXPECT_NE(cells[11].cell, 136) << "11 strip cells";
    // Screen rows 0 to 704 at columns 0 to 64, one 64-row cell after the other.
    EXPECT_EQ(cells[0].z1, float(zoff));
    EXPECT_EQ(cells[10].z2, float(704 + zoff));
    for (size_t k = 0; k < 11; k++) {
      SCOPED_TRACE(k);
      EXPECT_EQ(cells[k].cell, 136);
      EXPECT_EQ(cells[k].x1, 0);
      EXPECT_EQ(cells[k].x2, 64);
      EXPECT_EQ(cells[k].z2 - cells[k].z1, 64);
      if (k > 0) {
        EXPECT_EQ(cells[k].z1, cells[k - 1].z2) << "no gap, no overlap";
      }
    }
  }
}

TEST_F(BarTest, TheLabelAndIconLieSideBySideOnTheBottomRow) {
  for (int zoff : {ZOFF, 0}) {
    SCOPED_TRACE(zoff);
    recgl::Reset();
    drawbar(zoff);
    const auto cells = BarCells();
    ASSERT_GE(cells.size(), 20u);
    // The label starts where the strip ends and runs to column 512, its cells in order; the
    // icon's two cells follow at 772.
    const struct {
      size_t first, count;
      int cell;
      float x1;
    } pieces[] = {{11, 7, 152, 64}, {18, 2, 216, 772}};
    for (const auto& piece : pieces) {
      for (size_t k = 0; k < piece.count; k++) {
        const Cell& c = cells[piece.first + k];
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(c.cell, piece.cell + int(k));
        EXPECT_EQ(c.x1, k == 0 ? piece.x1 : cells[piece.first + k - 1].x2) << "side by side";
        EXPECT_EQ(c.x2 - c.x1, 64);
        EXPECT_EQ(c.z1, RowTop(zoff));
        EXPECT_EQ(c.z2, RowBottom(zoff));
        if (zoff == ZOFF) {
          EXPECT_EQ(c.z2 - c.z1, 64.0f) << "exactly one cell tall with the game's zoff";
        }
      }
    }
    EXPECT_EQ(cells[17].x2, 512);
    EXPECT_EQ(cells[19].x2, 900);
  }
}

TEST_F(BarTest, TheCountShowsOneOrTwoDigitGlyphsBesideTheIcon) {
  struct Glyph {
    int cell;
    float x1;
  };
  // Digits 0 to 5 are cells 218 to 223, 6 to 9 cells 234 to 237; a one-digit count and the tens
  // stand at column 860, the units at 884. Counts past 99 show 99, below 0 show 0.
  const struct {
    int orbs;
    std::vector<Glyph> glyphs;
  } cases[] = {
      {0, {{218, 860}}},
      {5, {{223, 860}}},
      {6, {{234, 860}}},
      {9, {{237, 860}}},
      {10, {{219, 860}, {218, 884}}},
      {16, {{219, 860}, {234, 884}}},
      {42, {{222, 860}, {220, 884}}},
      {60, {{234, 860}, {218, 884}}},
      {66, {{234, 860}, {234, 884}}},
      {99, {{237, 860}, {237, 884}}},
      {100, {{237, 860}, {237, 884}}},
      {12345, {{237, 860}, {237, 884}}},
      {INT_MAX, {{237, 860}, {237, 884}}},
      {-1, {{218, 860}}},
      {INT_MIN, {{218, 860}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.orbs << " orbs");
    recgl::Reset();
    orbs = c.orbs;
    drawbar(ZOFF);
    const auto cells = BarCells();
    ASSERT_EQ(cells.size(), 20 + c.glyphs.size());
    for (size_t k = 0; k < c.glyphs.size(); k++) {
      const Glyph& g = c.glyphs[k];
      EXPECT_EQ(cells[20 + k], (Cell{g.cell, g.x1, g.x1 + 64, RowTop(ZOFF), RowBottom(ZOFF)}))
          << "place " << k;
    }
  }
}

TEST_F(BarTest, StaysPutWhateverTheScrollAndTheBall) {
  drawbar(ZOFF);
  const auto still = BarCells();
  recgl::Reset();
  mapx = 5000.5f;
  ballx = 5300;
  bally = -40;
  ballz = 700;
  drawbar(ZOFF);
  EXPECT_EQ(BarCells(), still);
}

}  // namespace
