// tilepattern_test.cpp -- a pattern's layout and which neighbours count as joined.
#include "tests/autotile/autotile_fixture.h"

namespace {

// The eight arguments fill the ring around a centre cell, whose value is always 1.
TEST(TilePatternSet, PlacesArgumentsByOffsetAroundACentreOfOne) {
  auto p = tile_pattern::set(10, 11, 12, 13, 14, 15, 16, 17);
  // [dx + 1][dz + 1]: column x - 1 holds a, d, f; column x holds b, centre, g; x + 1 c, e, h.
  const int expected[3][3] = {{10, 13, 15}, {11, 1, 16}, {12, 14, 17}};
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) EXPECT_EQ(p->pattern[i][j], expected[i][j]) << i << "," << j;
  }
  // This compares pointers, so two calls with equal arguments must still return different objects.
  EXPECT_NE(p, tile_pattern::set(10, 11, 12, 13, 14, 15, 16, 17)) << "each call makes a new one";
}

// A pattern that asks only about the right-hand neighbour: 1 fits exactly when it is joined.
struct JoinCase {
  const char* name;
  int set;
  // This is the centre's column. The row is fixed at 5, and the right-hand neighbour is at column
  // centrex + 1.
  int centrex;
  int centremap, centreheight;
  int rightmap, rightheight;
  bool joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
  *os << c.name;
}

class JoinedTest : public AutotileTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinedTest, RightNeighbour) {
  const JoinCase& c = GetParam();
  // The cases expect set 0 to join tiles 1 through 64 and set 1 to join tiles 65 through 128, each
  // only at an equal height.
  current_autotile = c.set;
  const int z = 5;
  map[c.centrex][z] = c.centremap;
  height[c.centrex][z] = c.centreheight;
  map[c.centrex + 1][z] = c.rightmap;
  height[c.centrex + 1][z] = c.rightheight;
  // Position e maps to pattern[2][1], which is the cell at x + 1. A 2 matches any neighbour, 1
  // requires it to be joined, and 0 requires it not to be.
  auto mustjoin = tile_pattern::set(2, 2, 2, 2, 1, 2, 2, 2);
  auto mustnot = tile_pattern::set(2, 2, 2, 2, 0, 2, 2, 2);
  // Exactly one of the two patterns must fit, so the expected results always disagree.
  EXPECT_EQ(mustjoin->test(c.centrex, z), c.joined ? 1 : 0);
  EXPECT_EQ(mustnot->test(c.centrex, z), c.joined ? 0 : 1);
}

// The last lambda names each instance after its case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinedTest,
    ::testing::Values(JoinCase{"first_of_set0", 0, 10, 1, 0, 1, 0, true},
                      JoinCase{"last_of_set0", 0, 10, 1, 0, 64, 0, true},
                      JoinCase{"first_of_set1_in_set0", 0, 10, 1, 0, 65, 0, false},
                      JoinCase{"empty_in_set0", 0, 10, 1, 0, 0, 0, false},
                      JoinCase{"erase_tile", 0, 10, 1, 0, 131, 0, false},
                      JoinCase{"other_height", 0, 10, 1, 0, 1, 1, false},
                      JoinCase{"same_raised_height", 0, 10, 5, 2, 7, 2, true},
                      JoinCase{"first_of_set1", 1, 10, 65, 0, 65, 0, true},
                      JoinCase{"last_of_set1", 1, 10, 65, 0, 128, 0, true},
                      JoinCase{"last_of_set0_in_set1", 1, 10, 65, 0, 64, 0, false},
                      JoinCase{"beyond_set1", 1, 10, 65, 0, 129, 0, false},
                      JoinCase{"empty_in_set1", 1, 10, 65, 0, 0, 0, false},
                      JoinCase{"column_mapwidth", 0, 199, 1, 0, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutotileTest, CentreOutsideTheSetFitsNothing) {
  // When every position is 2, only the centre decides the outcome. The centre must itself belong
  // to the current set.
  auto any = tile_pattern::set(2, 2, 2, 2, 2, 2, 2, 2);
  const int centres[] = {0, 65, 131, 200};
  for (int v : centres) {
    map[10][5] = v;
    EXPECT_EQ(any->test(10, 5), 0) << "centre " << v;
  }
  map[10][5] = 64;
  EXPECT_EQ(any->test(10, 5), 1);
}

// A 3 fails at its position whether the right neighbour is empty or, after map[11][5] = 1, joined.
TEST_F(AutotileTest, ValueOtherThanZeroOneOrTwoFailsItsPosition) {
  map[10][5] = 1;
  auto three = tile_pattern::set(2, 2, 2, 2, 3, 2, 2, 2);
  EXPECT_EQ(three->test(10, 5), 0);
  map[11][5] = 1;
  EXPECT_EQ(three->test(10, 5), 0);
}

// Every cell of the grid holds set 0 at height 0, so a neighbour is joined exactly when it
// lies inside the grid.
TEST_F(AutotileTest, NeighboursOutsideTheGridAreNotJoined) {
  // Every cell is filled with tile 1 at height 0, so it belongs to set 0.
  for (auto& column : map) {
    for (auto& cell : column) cell = 1;
  }
  auto all = tile_pattern::set(1, 1, 1, 1, 1, 1, 1, 1);
  auto any = tile_pattern::set(2, 2, 2, 2, 2, 2, 2, 2);
  // The centres cover the interior, every edge and every corner of a grid of columns 0 to 249 and
  // rows 0 to 11.
  const int centres[][2] = {{5, 5}, {0, 5},   {249, 5}, {5, 0},   {5, 11},
                            {0, 0}, {249, 0}, {0, 11},  {249, 11}};
  for (const auto& c : centres) {
    const int x = c[0], z = c[1];
    int inside[8];
    bool interior = true;
    for (int n = 0; n < 8; n++) {
      // NEIGHBOURDX and NEIGHBOURDZ must follow the pattern's argument order, or the exact pattern
      // below would not fit.
      inside[n] = incell(x + NEIGHBOURDX[n], z + NEIGHBOURDZ[n]) ? 1 : 0;
      interior = interior && inside[n];
    }
    auto exact = tile_pattern::set(inside[0], inside[1], inside[2], inside[3], inside[4], inside[5],
                                   inside[6], inside[7]);
    EXPECT_EQ(exact->test(x, z), 1) << x << "," << z;
    EXPECT_EQ(any->test(x, z), 1) << x << "," << z;
    // The all-ones pattern fits only when all eight neighbours lie inside the grid.
    EXPECT_EQ(all->test(x, z), interior ? 1 : 0) << x << "," << z;
  }
}

TEST_F(AutotileTest, CentreOutsideTheGridFitsNothing) {
  auto any = tile_pattern::set(2, 2, 2, 2, 2, 2, 2, 2);
  // Each of these centres lies one step outside the grid, on one or both axes.
  const int centres[][2] = {{-1, 5}, {250, 5}, {5, -1}, {5, 12}, {-1, -1}, {250, 12}};
  for (const auto& c : centres) EXPECT_EQ(any->test(c[0], c[1]), 0) << c[0] << "," << c[1];
}

}  // namespace
