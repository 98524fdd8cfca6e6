// tools_test.cpp -- the four painting tools: every row of their tables, each button alone and
// both together, and the order of the "Auto" steps.
#include <array>
#include <string>
#include <vector>

#include "tests/editor/editor_fixture.h"
#include "tests/support/fixednumbers.h"

namespace {

struct Cell {
  int map, height, front, blocked;
  bool operator==(const Cell& o) const {
    return map == o.map && height == o.height && front == o.front && blocked == o.blocked;
  }
};

std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "{map " << c.map << ", height " << c.height << ", front " << c.front << ", blocked "
            << c.blocked << "}";
}

Cell At(int x, int z) {
  return {map[x][z], height[x][z], front[x][z], blocked[x][z]};
}

void Put(int x, int z, const Cell& c) {
  map[x][z] = uint16_t(c.map);
  height[x][z] = uint8_t(c.height);
  front[x][z] = uint16_t(c.front);
  blocked[x][z] = uint8_t(c.blocked);
}

// The four level grids, every cell.
struct Grids {
  std::vector<uint16_t> m, f;
  std::vector<uint8_t> h, b;
  bool operator==(const Grids& o) const { return m == o.m && f == o.f && h == o.h && b == o.b; }
};

Grids Snapshot() {
  const int n = GRIDWIDTH * GRIDHEIGHT;
  return {{&map[0][0], &map[0][0] + n},
          {&front[0][0], &front[0][0] + n},
          {&height[0][0], &height[0][0] + n},
          {&blocked[0][0], &blocked[0][0] + n}};
}

void Restore(const Grids& g) {
  std::copy(g.m.begin(), g.m.end(), &map[0][0]);
  std::copy(g.f.begin(), g.f.end(), &front[0][0]);
  std::copy(g.h.begin(), g.h.end(), &height[0][0]);
  std::copy(g.b.begin(), g.b.end(), &blocked[0][0]);
}

using Tool = void (*)(int, int);
const Tool TOOLS[MODECOUNT] = {autotool, manualtool, fronttool, blockedtool};
const char* const NAMES[MODECOUNT] = {"Auto", "Manual", "Front", "Blocked"};

class Tools : public EditorTest {
 protected:
  // Runs the tool of mode on [x, z] with the buttons held as given, then lets them go.
  void Run(int m, int x, int z, bool left, bool right) {
    if (left) Button(0, 1, true);
    if (right) Button(0, 2, true);
    TOOLS[m](x, z);
    Button(0, 1, false);
    Button(0, 2, false);
    MouseDown(1);  // takes the releases
  }
};

// The painted cell [10, 5] of an otherwise empty level, starting as `before`; current_tile 77,
// paint height 1, set 0. "Auto" runs with an empty pattern table here, so the value it paints
// stays as written; the cell in front, [10, 6], shows whether the front-face fitting ran (it
// puts a ground tile there in front of a raised cell).
TEST_F(Tools, EveryRowOfTheTablesWithEachButtonAndBoth) {
  struct Case {
    int mode;
    bool left, right;
    Cell before, after;
    bool fronts;  // the front-face fitting ran
  } cases[] = {
      // "Auto": left paints the set's first tile at the paint height, then the front test.
      {0, true, false, {7, 2, 0, 1}, {1, 1, 2, 1}, true},
      {0, true, false, {7, 2, 64, 1}, {1, 1, 2, 1}, true},
      {0, true, false, {7, 2, 65, 1}, {1, 1, 65, 1}, false},
      {0, true, false, {7, 2, 65535, 0}, {1, 1, 65535, 0}, false},
      {0, false, true, {7, 2, 5, 1}, {131, 0, 5, 0}, false},
      {0, true, true, {7, 2, 0, 1}, {131, 0, 2, 0}, true},
      {0, true, true, {7, 2, 70, 1}, {131, 0, 70, 0}, false},
      // "Manual": left paints current_tile at the paint height, a face only where none was.
      {1, true, false, {7, 2, 0, 1}, {77, 1, 2, 1}, false},
      {1, true, false, {7, 2, 5, 1}, {77, 1, 5, 1}, false},
      {1, false, true, {7, 2, 5, 1}, {131, 0, 5, 0}, false},
      {1, true, true, {7, 2, 0, 1}, {131, 0, 2, 0}, false},
      {1, true, true, {7, 2, 5, 1}, {131, 0, 5, 0}, false},
      // "Front": left sets the face; right clears the floor tile and the height.
      {2, true, false, {7, 2, 5, 1}, {7, 2, 77, 1}, false},
      {2, false, true, {7, 2, 5, 1}, {0, 0, 5, 1}, false},
      {2, true, true, {7, 2, 5, 0}, {0, 0, 77, 0}, false},
      // "Blocked": left sets the flag; right clears it with the floor tile and the height.
      {3, true, false, {7, 2, 5, 0}, {7, 2, 5, 1}, false},
      {3, false, true, {7, 2, 5, 1}, {0, 0, 5, 0}, false},
      {3, true, true, {7, 2, 5, 0}, {0, 0, 5, 0}, false},
      // No button: nothing, in every mode.
      {0, false, false, {7, 2, 0, 1}, {7, 2, 0, 1}, false},
      {1, false, false, {7, 2, 0, 1}, {7, 2, 0, 1}, false},
      {2, false, false, {7, 2, 0, 1}, {7, 2, 0, 1}, false},
      {3, false, false, {7, 2, 0, 1}, {7, 2, 0, 1}, false},
  };
  createtilematrix();
  current_tile = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(NAMES[c.mode]) + (c.left ? " left" : "") + (c.right ? " right" : "") +
                 " from " + ::testing::PrintToString(c.before));
    creategrids();
    Put(10, 5, c.before);
    Grids expected = Snapshot();
    Run(c.mode, 10, 5, c.left, c.right);
    EXPECT_EQ(At(10, 5), c.after);
    EXPECT_EQ(map[10][6] != 0, c.fronts);
    // Only "Auto" reaches past the painted cell, and only through the fitting.
    if (c.mode != fixed::AUTOMODE) {
      Put(10, 5, c.before);
      EXPECT_TRUE(Snapshot() == expected) << "a cell other than the painted one changed";
    }
  }
}

TEST_F(Tools, AutoPaintsTheFirstTileOfTheCurrentSetAtThePaintHeight) {
  createtilematrix();  // nothing refits the painted value
  for (int set = 0; set < 2; set++) {
    for (int h = 0; h < 3; h++) {
      SCOPED_TRACE("set " + std::to_string(set) + ", height " + std::to_string(h));
      creategrids();
      current_autotile = set;
      current_height = h;
      Run(fixed::AUTOMODE, 10, 5, true, false);
      EXPECT_EQ(map[10][5], 1 + 64 * set);
      EXPECT_EQ(height[10][5], h);
      // The front test passed at every height, so the fitting ran: at ground level, between
      // neighbours of its own height, it gives the cell a face of its own.
      EXPECT_NE(map[10][6], 0);
      EXPECT_EQ(front[10][5], h == 0 ? 44 : fixed::DEFAULTFRONT);
    }
  }
}

TEST_F(Tools, ManualPaintsAtThePaintHeightFromEveryHeight) {
  current_tile = 77;
  for (int from = 0; from < 3; from++) {
    for (int h = 0; h < 3; h++) {
      SCOPED_TRACE("from height " + std::to_string(from) + " at paint height " + std::to_string(h));
      creategrids();
      Put(10, 5, {7, from, 0, 0});
      current_height = h;
      Run(1, 10, 5, true, false);
      EXPECT_EQ(At(10, 5), (Cell{77, h, 2, 0}));
    }
  }
}

// The tile the program starts with, before the tile page picks any: value 1.
TEST_F(Tools, BeforeAnyPickManualAndFrontPaintTileOne) {
  Run(1, 10, 5, true, false);
  EXPECT_EQ(At(10, 5), (Cell{1, 1, 2, 0}));
  Run(2, 11, 5, true, false);
  EXPECT_EQ(At(11, 5), (Cell{0, 0, 1, 0}));
}

// A level of fewer than 12 rows: the editor still paints every row of the grid, the rows past
// the level's as the same strokes on a level of 12 rows would paint them.
TEST_F(Tools, TheRowsPastAShortLevelPaintAsOnALevelOfTwelveRows) {
  const Cell around[] = {{1, 1, 0, 0}, {65, 1, 0, 1}, {3, 0, 70, 0}, {131, 2, 2, 0}, {0, 0, 0, 0}};
  const auto stroke = [&](int rows, int m, int z, bool left, bool right) {
    creategrids();
    for (int dx = -2; dx <= 2; dx++)
      for (int dz = 0; dz < 12; dz++) Put(6 + dx, dz, around[(dx * 3 + dz + 25) % 5]);
    MAPHEIGHT = rows;
    mode = m;
    current_tile = 77;
    MoveTo(0, 6 * 64 + 10, z * 64 + 10);
    if (left) Button(0, 1, true);
    if (right) Button(0, 2, true);
    mouseinput();
    Button(0, 1, false);
    Button(0, 2, false);
    MouseDown(1);  // takes the releases
    return Snapshot();
  };
  for (int rows : {0, 1, 4, 11}) {
    for (int z = rows; z < 12; z++) {
      for (int m = 0; m < 4; m++) {
        for (int buttons = 1; buttons < 4; buttons++) {
          SCOPED_TRACE(std::to_string(rows) + " rows, row " + std::to_string(z) + ", " + NAMES[m] +
                       " buttons " + std::to_string(buttons));
          const Grids full = stroke(12, m, z, buttons & 1, buttons & 2);
          const Grids shorter = stroke(rows, m, z, buttons & 1, buttons & 2);
          EXPECT_TRUE(shorter == full);
        }
      }
    }
  }
  // "Auto" in row 9 of a level of 4 rows: the raised cell, its faces and the ground before it.
  creategrids();
  MAPHEIGHT = 4;
  mode = 0;
  current_height = 1;
  MoveTo(0, 6 * 64 + 10, 9 * 64 + 10);
  Button(0, 1, true);
  mouseinput();
  EXPECT_EQ(height[6][9], 1);
  EXPECT_EQ(front[5][9], 43);
  EXPECT_EQ(front[6][9], 2);
  EXPECT_EQ(front[7][9], 46);
  EXPECT_EQ(map[6][10], 194);
  EXPECT_EQ(map[7][9], 183);
  EXPECT_EQ(map[7][10], 199);
}

// The "Auto" table as written, step by step, with the fitting functions.
void AutoAsWritten(int x, int z, bool left, bool right) {
  if (left) {
    map[x][z] = uint16_t(current_autotile * PATTERNCOUNT + 1);
    height[x][z] = uint8_t(current_height);
    evaluate(x, z);
    if (front[x][z] < 65) {
      front[x][z] = fixed::DEFAULTFRONT;
      dofronts(x, z);
    }
  }
  if (right) {
    map[x][z] = fixed::ERASETILE;
    height[x][z] = 0;
    blocked[x][z] = 0;
    evaluate(x, z);
  }
}

TEST_F(Tools, AutoFitsTheBlockAtTheNewHeightThenTheFrontsAndTheRightButtonRefitsTheNeighbours) {
  // Beside a lone grass cell at height 1: painting at height 1 joins the two (entries 29 and
  // 12 of the table), which it could not if the height were stored after the fitting.
  map[11][5] = 1;
  height[11][5] = 1;
  Run(fixed::AUTOMODE, 10, 5, true, false);
  EXPECT_EQ(map[10][5], 30);
  EXPECT_EQ(map[11][5], 13);
  EXPECT_EQ(height[10][5], 1);

  // Every pairing of buttons on mixed neighbourhoods gives what the steps as written give.
  const Cell around[] = {{1, 1, 0, 0}, {65, 1, 0, 1}, {3, 0, 70, 0}, {131, 2, 2, 0}, {0, 0, 0, 0}};
  for (int left = 0; left < 2; left++) {
    for (int right = 0; right < 2; right++) {
      for (int set = 0; set < 2; set++) {
        SCOPED_TRACE(std::to_string(left) + std::to_string(right) + " set " + std::to_string(set));
        creategrids();
        current_autotile = set;
        for (int dx = -2; dx <= 2; dx++)
          for (int dz = -2; dz <= 2; dz++) Put(20 + dx, 6 + dz, around[(dx * 3 + dz + 25) % 5]);
        const Grids before = Snapshot();
        AutoAsWritten(20, 6, left, right);
        const Grids expected = Snapshot();
        Restore(before);
        Run(fixed::AUTOMODE, 20, 6, left, right);
        EXPECT_TRUE(Snapshot() == expected);
      }
    }
  }
}

TEST_F(Tools, ACellOutsideTheGridIsLeftAlone) {
  const Grids before = Snapshot();
  const std::array<std::array<int, 2>, 4> outside = {{{-1, 0}, {GRIDWIDTH, 0}, {0, -1}, {0, 12}}};
  for (int m = 0; m < MODECOUNT; m++)
    for (const auto& at : outside) Run(m, at[0], at[1], true, true);
  EXPECT_TRUE(Snapshot() == before);
}

}  // namespace
