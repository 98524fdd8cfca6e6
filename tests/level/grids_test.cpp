// grids_test.cpp -- the six grids, cell lookup by world position, masking and the grid's edge.
#include <gtest/gtest.h>

#include "level/cells.h"

namespace {

// Each test starts from SetUp's creategrids, which the first test shows leaves all six grids zero.
class Grids : public testing::Test {
 protected:
  void SetUp() override { creategrids(); }
};

}  // namespace

TEST_F(Grids, CreationZeroFillsEveryGrid) {
  // Every grid gets a nonzero cell first, so the check after the second creategrids shows it
  // clears grids that already hold data.
  map[3][4] = 7;
  height[249][11] = 2;
  front[0][0] = 9;
  blocked[10][5] = 1;
  state[1][1] = 2;
  timer[2][2] = 40;
  creategrids();
  for (int x = 0; x < GRIDWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      // The OR of the six cells is zero only when each one is, so a single assertion covers every
      // grid at that cell.
      ASSERT_EQ(map[x][z] | height[x][z] | front[x][z] | blocked[x][z] | state[x][z] | timer[x][z],
                0);
    }
  }
}

TEST_F(Grids, StorageIsColumnByColumnWithRowsFastest) {
  map[1][0] = 5;
  // The first index is the outer one: map[1][0] sits GRIDHEIGHT values in, and height[10][11] at
  // 10 * GRIDHEIGHT + 11.
  EXPECT_EQ(reinterpret_cast<const uint16_t*>(map)[1 * GRIDHEIGHT + 0], 5);
  height[10][11] = 3;
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(height)[10 * GRIDHEIGHT + 11], 3);
}

TEST_F(Grids, WorldPositionsTruncateTowardZeroIntoCells) {
  struct Case {
    // Cells are 64 units wide and the division truncates toward zero: 640 / 64 = 10, 704 / 64 =
    // 11, 15999 gives 249, and -63 gives 0, not -1.
    int x, z, cx, cz;
  } cases[] = {{63, 63, 0, 0},  {0, 0, 0, 0},       {-63, -63, 0, 0},     {64, 0, 1, 0},
               {127, 64, 1, 1}, {640, 704, 10, 11}, {15999, 767, 249, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
    creategrids();
    map[c.cx][c.cz] = 1234;
    height[c.cx][c.cz] = 2;
    state[c.cx][c.cz] = 1;
    EXPECT_EQ(mapat(c.x, c.z), 1234);
    EXPECT_EQ(heightat(c.x, c.z), 2);
    EXPECT_EQ(stateat(c.x, c.z), 1);
  }
}

TEST_F(Grids, SettersTakeTheValueFirstAndStoreItsLowBits) {
  // The value comes before the position: (640, 128) is cell (10, 2), and a stored write returns 0.
  EXPECT_EQ(setmapat(50, 640, 128), 0);
  EXPECT_EQ(map[10][2], 50);
  // 65586 is 65536 + 50, so the 16 bits kept hold 50; likewise 257 keeps 1 in state's 8 bits and
  // -1 keeps 255.
  setmapat(65586, 0, 0);
  EXPECT_EQ(mapat(0, 0), 50);
  EXPECT_EQ(setstateat(257, 0, 0), 0);
  EXPECT_EQ(stateat(0, 0), 1);
  setstateat(-1, 0, 0);
  EXPECT_EQ(stateat(0, 0), 255);
  map[5][5] = 65535;
  EXPECT_EQ(mapat(320, 320), 65535);
}

// map keeps 16 bits of the value and state 8, whatever the bits above them.
TEST_F(Grids, SettersKeepTheLowBitsOfTheirGridsWidth) {
  const struct {
    int value, map, state;
  } cases[] = {
      {300, 300, 44},   {0x12345, 0x2345, 0x45}, {65535, 65535, 255}, {65536, 0, 0},
      {-1, 65535, 255}, {-300, 65236, 212},      {INT32_MIN, 0, 0},   {0x1FE, 0x1FE, 0xFE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    setmapat(c.value, 640, 128);
    setstateat(c.value, 640, 128);
    EXPECT_EQ(map[10][2], c.map);
    EXPECT_EQ(mapat(640, 128), c.map);
    EXPECT_EQ(stateat(640, 128), c.state);
  }
}

TEST_F(Grids, OutsideTheGridReadsZeroAndWritesNothing) {
  // Fill every cell so that a stray write or a wrapped index would show.
  for (int x = 0; x < GRIDWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      map[x][z] = 7;
      height[x][z] = 7;
      state[x][z] = 7;
    }
  }
  struct Point {
    int x, z;
  } outside[] = {{-64, 0}, {0, -64}, {16000, 0}, {0, 768}, {-1000000, 5}, {INT32_MAX, INT32_MIN}};
  for (const Point& p : outside) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
    EXPECT_EQ(mapat(p.x, p.z), 0);
    EXPECT_EQ(heightat(p.x, p.z), 0);
    EXPECT_EQ(stateat(p.x, p.z), 0);
    EXPECT_EQ(setmapat(1, p.x, p.z), 0);
    EXPECT_EQ(setstateat(1, p.x, p.z), 0);
  }
  // Only map and state are checked because only their setters were called.
  for (int x = 0; x < GRIDWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      ASSERT_EQ(map[x][z], 7);
      ASSERT_EQ(state[x][z], 7);
    }
  }
}

// The level's extent starts apart from the grid's own dimensions.
TEST(GridExtent, StartsAt200By12) {
  EXPECT_EQ(MAPWIDTH, 200);
  EXPECT_EQ(MAPHEIGHT, 12);
}
