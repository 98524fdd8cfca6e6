// orbs_test.cpp -- the velocity scaling before the sub-steps and the orb pickup.
#include <gtest/gtest.h>

#include "level/assets.h"
#include "physics/physics.h"
#include "tests/physics/ballrig.h"
#include "tests/support/fixednumbers.h"

namespace {

class Orbs : public BallRig {
 protected:
  void SetUp() override {
    BallRig::SetUp();
    floor(1);
  }
};

TEST_F(Orbs, VelocitiesAreDividedByOneHundred) {
  ballxv = 5.0f;
  ballyv = 2.5f;
  ballzv = -5.0f;
  pickorbs();
  // A multiplication by 0.01 would give 0x1.999998p-5 and 0x1.999998p-6.
  EXPECT_EQ(ballxv, 0x1.99999ap-5f);
  EXPECT_EQ(ballyv, 0x1.99999ap-6f);
  EXPECT_EQ(ballzv, -0x1.99999ap-5f);
}

struct Spot {
  int cx, cz;  // the orb cell
  float x, z;  // the ball's centre
  bool taken;
};

TEST_F(Orbs, OrbIsTakenOnlyWithAllFourPointsOnIt) {
  const Spot cases[] = {
      {3, 2, 195.9f, 160.0f, false},
      {3, 2, 196.0f, 160.0f, true},
      {3, 2, 251.9f, 160.0f, true},
      {3, 2, 252.0f, 160.0f, false},
      {3, 2, 220.0f, 131.9f, false},
      {3, 2, 220.0f, 132.0f, true},
      {3, 2, 220.0f, 187.9f, true},
      {3, 2, 220.0f, 188.0f, false},
      // Row 0 reaches 64 units past the grid's edge; beyond that the point finds no tile.
      {3, 0, 220.0f, 2.0f, true},
      {3, 0, 220.0f, -62.0f, false},
      // Truncated toward zero, -63.5 lies in row 0 or column 0 as well.
      {3, 0, 220.0f, -59.5f, true},
      {0, 1, -59.5f, 96.0f, true},
      {0, 1, -60.5f, 96.0f, false},
  };
  for (const Spot& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
    backend->sounds.clear();
    resetlevel();
    floor(1);
    cell(c.cx, c.cz, fixed::ORBTILE);
    ballx = c.x;
    ballz = c.z;
    pickorbs();
    EXPECT_EQ(orbs, c.taken ? 1 : 0);
    EXPECT_EQ(state[c.cx][c.cz], c.taken ? fixed::TOUCHED : fixed::UNTOUCHED);
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(sounds[0].slot, 7);
      EXPECT_EQ(sounds[0].channel, bonusc.get());
    }
  }
}

// Where the orb's neighbour across an edge is an orb too, a point 4 units across that edge lies
// on it; the pickup still marks only the centre's cell.
TEST_F(Orbs, OnlyTheCentresCellIsMarked) {
  const struct {
    const char* point;
    float x, z;  // the centre in cell (3, 1), the point in the cell beside
    int px, pz;
  } points[] = {
      {"x - 4", 194.0f, 96.0f, 2, 1},
      {"x + 4", 253.0f, 96.0f, 4, 1},
      {"z - 4", 220.0f, 66.0f, 3, 0},
      {"z + 4", 220.0f, 125.0f, 3, 2},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.point);
    resetlevel();
    floor(1);
    cell(3, 1, fixed::ORBTILE);
    cell(p.px, p.pz, fixed::ORBTILE);
    ballx = p.x;
    ballz = p.z;
    pickorbs();
    EXPECT_EQ(orbs, 1);
    EXPECT_EQ(state[3][1], fixed::TOUCHED);
    EXPECT_EQ(state[p.px][p.pz], fixed::UNTOUCHED);
  }
}

TEST_F(Orbs, TakenOrbStaysTakenAndHeightPlaysNoPart) {
  cell(3, 1, fixed::ORBTILE);
  orbs = 99;
  falling = 1;
  bally = -100.0f;
  pickorbs();
  EXPECT_EQ(orbs, 100);
  bally = 200.0f;
  for (int i = 0; i < 3; i++) pickorbs();
  EXPECT_EQ(orbs, 100);
  EXPECT_EQ(heard(7).size(), 1u);
  // Only the centre's cell is marked, also where the neighbours are orbs too.
  cell(4, 1, fixed::ORBTILE);
  ballx = 256.0f;
  pickorbs();
  EXPECT_EQ(orbs, 101);
  EXPECT_EQ(state[4][1], fixed::TOUCHED);
  EXPECT_EQ(state[3][1], fixed::TOUCHED);
  EXPECT_EQ(state[5][1], fixed::UNTOUCHED);
}

}  // namespace
