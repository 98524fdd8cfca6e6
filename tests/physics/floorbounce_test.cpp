// floorbounce_test.cpp -- the floor bounce: when it acts, kicks, crumbling tiles, fall-through and
// the changing tile.
#include <gtest/gtest.h>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/input.h"
#include "tests/physics/ballrig.h"
#include "tests/support/fixednumbers.h"

namespace {

class FloorBounce : public BallRig {
 protected:
  void SetUp() override {
    BallRig::SetUp();
    floor(1);
  }
  // The ball just below the floor, moving down, over (x, z).
  void land(float x, float z) {
    ballx = x;
    ballz = z;
    bally = 15.0f;
    ballyv = -3.0f;
  }
};

struct Condition {
  float y, yv;
  int falling;
  bool bounces;
};

TEST_F(FloorBounce, ActsOnlyBelowTheFloorMovingDownAndNotFalling) {
  const Condition cases[] = {
      {16.0f, -1.0f, 0, false}, {15.999f, -1.0f, 0, true}, {10.0f, 0.0f, 0, false},
      {10.0f, -0.0f, 0, false}, {10.0f, -1.0f, 1, false},
  };
  backend->KeyPress(0, KEYLEFT);
  for (const Condition& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " yv " << c.yv << " falling " << c.falling);
    backend->sounds.clear();
    resetlevel();
    bally = c.y;
    ballyv = c.yv;
    falling = c.falling;
    floorbounce();
    auto sounds = heard();
    if (c.bounces) {
      EXPECT_EQ(ballyv, 1.0f * 0.99f);
      EXPECT_EQ(ballxv, -2.2f);
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(sounds[0].slot, 5);
      EXPECT_EQ(sounds[0].channel, ballc.get());
    } else {
      EXPECT_EQ(ballyv, c.yv);
      EXPECT_EQ(ballxv, 0.0f);
      EXPECT_TRUE(sounds.empty());
    }
    EXPECT_EQ(bally, c.y);  // the bounce never moves the ball
  }
}

TEST_F(FloorBounce, EveryHeldKeyKicksWithEachSumStored) {
  for (int key : {KEYLEFT, KEYRIGHT, KEYUP, KEYDOWN}) backend->KeyPress(0, key);
  land(200.0f, 100.0f);
  ballxv = 0.34f;
  ballzv = 0.34f;
  floorbounce();
  // (0.34 - 2.2) + 2.2 in single precision; the other order gives 0x1.5c28fp-2.
  EXPECT_EQ(ballxv, 0x1.5c28f8p-2f);
  EXPECT_EQ(ballzv, 0x1.5c28f8p-2f);
  EXPECT_EQ(ballyv, 3.0f * 0.99f);
}

struct Window {
  float x, z;
  bool crumbles;
};

// A lone crumbling cell at column 3, row 2 gives way only while all four points 12 units around
// the centre lie on it.
TEST_F(FloorBounce, LoneCrumblingCellGivesWayOnlyWithinTwelveOfItsEdges) {
  const Window cases[] = {
      {203.5f, 160.0f, false}, {204.0f, 160.0f, true},  {243.9f, 160.0f, true},
      {244.0f, 160.0f, false}, {220.0f, 139.5f, false}, {220.0f, 140.0f, true},
      {220.0f, 179.9f, true},  {220.0f, 180.0f, false},
  };
  cell(3, 2, fixed::CRUMBLETILE);
  backend->KeyPress(0, KEYRIGHT);
  for (const Window& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
    backend->sounds.clear();
    resetlevel();
    land(c.x, c.z);
    floorbounce();
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(ballyv, 3.0f * 0.99f);
    if (c.crumbles) {
      EXPECT_EQ(state[3][2], fixed::TOUCHED);
      EXPECT_EQ(sounds[0].slot, 0);
      EXPECT_EQ(sounds[0].channel, bonusc.get());
      EXPECT_EQ(ballxv, 0.0f);  // no kicks at a crumble start
    } else {
      EXPECT_EQ(state[3][2], fixed::UNTOUCHED);
      EXPECT_EQ(sounds[0].slot, 5);
      EXPECT_EQ(ballxv, 2.2f);
    }
  }
}

TEST_F(FloorBounce, TouchedOrCrumbledTileLetsTheBallFallThrough) {
  cell(3, 2, fixed::CRUMBLETILE);
  backend->KeyPress(0, KEYRIGHT);
  for (int s : {fixed::TOUCHED, fixed::CRUMBLED}) {
    SCOPED_TRACE(s);
    backend->sounds.clear();
    resetlevel();
    state[3][2] = static_cast<uint8_t>(s);
    land(220.0f, 160.0f);
    floorbounce();
    EXPECT_EQ(falling, 1);
    EXPECT_EQ(ballyv, -3.0f);
    EXPECT_EQ(ballxv, 0.0f);
    EXPECT_EQ(state[3][2], s);
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].slot, 1);
    EXPECT_EQ(sounds[0].channel, bonusc.get());
  }
}

TEST_F(FloorBounce, OnlyTheCentreCellsStateDecidesAndChanges) {
  for (int cx : {2, 3, 4}) cell(cx, 2, fixed::CRUMBLETILE);
  state[2][2] = fixed::CRUMBLED;
  land(200.0f, 160.0f);  // the left point lies in the crumbled cell
  floorbounce();
  EXPECT_EQ(state[3][2], fixed::TOUCHED);
  EXPECT_EQ(state[2][2], fixed::CRUMBLED);
  EXPECT_EQ(falling, 0);

  state[3][2] = fixed::UNTOUCHED;
  land(250.0f, 160.0f);  // the right point lies in the untouched cell beside
  floorbounce();
  EXPECT_EQ(state[3][2], fixed::TOUCHED);
  EXPECT_EQ(state[4][2], fixed::UNTOUCHED);
}

TEST_F(FloorBounce, ChangingTileTurnsOnlyUnderTheCentre) {
  cell(3, 2, fixed::CHANGETILE);
  cell(2, 2, fixed::CHANGETILE);
  land(200.0f, 160.0f);  // centre in column 3, left point in column 2
  floorbounce();
  EXPECT_EQ(map[3][2], fixed::CHANGEDTILE);
  EXPECT_EQ(map[2][2], fixed::CHANGETILE);
  land(200.0f, 160.0f);
  floorbounce();
  EXPECT_EQ(map[3][2], fixed::CHANGEDTILE);
}

// Only the centre's tile turns: a changing tile under any one of the four outer points stays as
// it is, whether or not the centre's turns.
TEST_F(FloorBounce, NoOuterPointsChangingTileTurns) {
  const struct {
    const char* point;
    float x, z;  // the centre in cell (3, 1), the point in the cell beside
    int px, pz;
  } points[] = {
      {"x - 12", 200.0f, 96.0f, 2, 1},
      {"x + 12", 250.0f, 96.0f, 4, 1},
      {"z - 12", 220.0f, 70.0f, 3, 0},
      {"z + 12", 220.0f, 120.0f, 3, 2},
  };
  for (const auto& p : points) {
    for (int centre : {1, fixed::CHANGETILE}) {
      SCOPED_TRACE(testing::Message() << p.point << ", centre " << centre);
      floor(1);
      cell(3, 1, centre);
      cell(p.px, p.pz, fixed::CHANGETILE);
      land(p.x, p.z);
      floorbounce();
      EXPECT_EQ(map[3][1], centre == fixed::CHANGETILE ? fixed::CHANGEDTILE : 1);
      EXPECT_EQ(map[p.px][p.pz], fixed::CHANGETILE);
    }
  }
}

// Truncated toward zero, a point up to 63.9 units before column 0 or row 0 lies in it.
TEST_F(FloorBounce, PointsJustBeforeColumnOrRowZeroLieInThem) {
  const Window cases[] = {
      {220.0f, -51.5f, true},   // the point z - 12 at -63.5
      {220.0f, -52.5f, false},  // at -64.5: row -1, no tile
      {-51.5f, 160.0f, true},   // the point x - 12 at -63.5
      {-52.5f, 160.0f, false},
  };
  for (const Window& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
    floor(1);
    const int cx = c.x < 0 ? 0 : 3, cz = c.z < 0 ? 0 : 2;
    cell(cx, cz, fixed::CRUMBLETILE);
    state[cx][cz] = fixed::UNTOUCHED;
    land(c.x, c.z);
    floorbounce();
    EXPECT_EQ(state[cx][cz], c.crumbles ? fixed::TOUCHED : fixed::UNTOUCHED);
  }
}

// Points outside the grid find no tile; a point less than 64 before row 0 still lies in row 0.
TEST_F(FloorBounce, PointsBeyondTheGridFindNoTile) {
  cell(3, 0, fixed::CRUMBLETILE);
  land(220.0f, 2.0f);
  floorbounce();
  EXPECT_EQ(state[3][0], fixed::TOUCHED);

  state[3][0] = fixed::UNTOUCHED;
  land(220.0f, -60.0f);  // centre in row 0, the point before it in row -1
  floorbounce();
  EXPECT_EQ(state[3][0], fixed::UNTOUCHED);
  ASSERT_FALSE(heard().empty());
  EXPECT_EQ(heard().back().slot, 5);

  for (float z : {-500.0f, 770.0f}) {
    land(220.0f, z);
    floorbounce();
    EXPECT_EQ(heard().back().slot, 5);
  }
}

}  // namespace
