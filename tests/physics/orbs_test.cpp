// orbs_test.cpp -- the velocity scaling before the sub-steps and the orb pickup.
#include <gtest/gtest.h>

#include "level/assets.h"
#include "physics/physics.h"
#include "tests/physics/ballrig.h"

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
  };
  for (const Spot& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
    backend->sounds.clear();
    resetlevel();
    floor(1);
    cell(c.cx, c.cz, ORBTILE);
    ballx = c.x;
    ballz = c.z;
    pickorbs();
    EXPECT_EQ(orbs, c.taken ? 1 : 0);
    EXPECT_EQ(state[c.cx][c.cz], c.taken ? TOUCHED : UNTOUCHED);
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), c.taken ? 1u : 0u);
    if (c.taken) {
      EXPECT_EQ(sounds[0].slot, 7);
      EXPECT_EQ(sounds[0].channel, bonusc.get());
    }
  }
}

TEST_F(Orbs, TakenOrbStaysTakenAndHeightPlaysNoPart) {
  cell(3, 1, ORBTILE);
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
  cell(4, 1, ORBTILE);
  ballx = 256.0f;
  pickorbs();
  EXPECT_EQ(orbs, 101);
  EXPECT_EQ(state[4][1], TOUCHED);
  EXPECT_EQ(state[3][1], TOUCHED);
  EXPECT_EQ(state[5][1], UNTOUCHED);
}

}  // namespace
