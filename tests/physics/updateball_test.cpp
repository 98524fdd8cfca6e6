// updateball_test.cpp -- the death test, steering, friction and gravity, and the restart.
#include <gtest/gtest.h>

#include <cmath>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/input.h"
#include "tests/physics/ballrig.h"
#include "tests/support/fixednumbers.h"

namespace {

class UpdateBall : public BallRig {};

struct Death {
  float y, x, mapx;
  bool dies;
};

TEST_F(UpdateBall, DiesOnlyBelowTheFallLimitOrBehindTheScrollMargin) {
  const Death cases[] = {
      {-256.0f, 200.0f, 0.0f, false},
      {std::nextafter(-256.0f, -300.0f), 200.0f, 0.0f, true},
      {64.0f, 32.0f, 0.0f, false},
      {64.0f, std::nextafter(32.0f, 0.0f), 0.0f, true},
      {64.0f, 132.5f, 100.5f, false},
      {64.0f, std::nextafter(132.5f, 0.0f), 100.5f, true},
      {64.0f, 0.001f + 32.0f, 0.001f, false},  // below mapx + 32 in double
      {-300.0f, 0.0f, 0.0f, true},             // both at once: one death
  };
  for (const Death& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " x " << c.x << " mapx " << c.mapx);
    backend->sounds.clear();
    resetlevel();
    bally = c.y;
    ballx = c.x;
    mapx = c.mapx;
    ballxv = 0.5f;
    orbs = 3;
    falling = 1;
    state[5][5] = fixed::TOUCHED;
    timer[5][5] = 40;
    updateball();
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), c.dies ? 1u : 0u);
    if (c.dies) {
      EXPECT_EQ(sounds[0].slot, 6);
      EXPECT_EQ(sounds[0].channel, bonusc.get());
      // Restarted, with this frame's forces on the ball at rest.
      EXPECT_EQ(ballx, 200.0f);
      EXPECT_EQ(bally, 64.0f);
      EXPECT_EQ(ballz, 100.0f);
      EXPECT_EQ(ballxv, 0.0f);
      EXPECT_EQ(ballyv, -0.2f);
      EXPECT_EQ(ballzv, 0.0f);
      EXPECT_EQ(mapx, 0.0f);
      EXPECT_EQ(orbs, 0);
      EXPECT_EQ(falling, 0);
      EXPECT_EQ(state[5][5], fixed::UNTOUCHED);
      EXPECT_EQ(timer[5][5], 0);
    } else {
      EXPECT_EQ(bally, c.y);
      EXPECT_EQ(ballxv, 50.0f * 0.99f);
      EXPECT_EQ(orbs, 3);
    }
  }
}

TEST_F(UpdateBall, RightHeldInADeathFrameStartsTheNewBallMoving) {
  backend->KeyPress(0, KEYRIGHT);
  bally = -1000.0f;
  updateball();
  EXPECT_EQ(ballx, 200.0f);
  EXPECT_EQ(ballxv, 0.001f * 0.99f);
}

// Every update is one single-precision operation, stored at once, in the order down, up, left,
// right, friction x, z, y, gravity.
TEST_F(UpdateBall, EachKeyPushesThenFrictionAndGravityFollow) {
  for (int key : {KEYLEFT, KEYRIGHT, KEYUP, KEYDOWN}) backend->KeyPress(0, key);
  const float scaled = 0x1.3a92a2p-13f;  // times 100 is 0x1.eb851ep-7
  ballxv = scaled;
  ballzv = scaled;
  ballyv = 0.05f;
  updateball();
  // Down then up gives 0x1.eb851cp-7, left then right 0x1.eb851ep-7; the other orders swap them.
  EXPECT_EQ(ballzv, 0x1.eb851cp-7f * 0.99f);
  EXPECT_EQ(ballxv, 0x1.eb851ep-7f * 0.99f);
  float y = 0.05f * 100.0f;
  y = y * 0.997f;
  y = y - 0.2f;
  EXPECT_EQ(ballyv, y);
}

// Each key pushes wherever the ball is: on the floor, high above it, falling through it.
TEST_F(UpdateBall, PushesActAtAnyHeightAndWhileFalling) {
  const struct {
    float y;
    int falling;
  } places[] = {{10.0f, 0}, {300.0f, 0}, {40.0f, 1}, {-200.0f, 1}};
  const struct {
    int key;
    float xv, zv;
  } pushes[] = {
      {KEYLEFT, -0.001f * 0.99f, 0.0f},
      {KEYRIGHT, 0.001f * 0.99f, 0.0f},
      {KEYUP, 0.0f, -0.001f * 0.99f},
      {KEYDOWN, 0.0f, 0.001f * 0.99f},
  };
  for (const auto& place : places) {
    for (const auto& push : pushes) {
      SCOPED_TRACE(testing::Message()
                   << "y " << place.y << " falling " << place.falling << " key " << push.key);
      resetlevel();
      bally = place.y;
      falling = place.falling;
      backend->KeyPress(0, push.key);
      updateball();
      backend->KeyRelease(0, push.key);  // up again at the next query
      EXPECT_EQ(ballxv, push.xv);
      EXPECT_EQ(ballzv, push.zv);
      EXPECT_EQ(falling, place.falling);
      EXPECT_TRUE(heard().empty());
    }
  }
}

// The push comes before the friction, so a held key settles at 0.099, not 0.1.
TEST_F(UpdateBall, HeldRightSettlesJustBelowAPointOne) {
  backend->KeyPress(0, KEYRIGHT);
  for (int i = 0; i < 3000; i++) {
    pickorbs();
    updateball();
  }
  EXPECT_NEAR(ballxv, 0.099f, 1e-5f);
  EXPECT_EQ(ballx, 200.0f);  // only the sub-steps move the ball
}

TEST_F(UpdateBall, RestartKeepsTheLevelAndClearsTheAttempt) {
  creategrids();
  map[3][1] = fixed::CHANGEDTILE;
  height[4][4] = 2;
  front[4][4] = 7;
  blocked[4][4] = 1;
  MAPWIDTH = 123;
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    ballx = bally = ballz = 5.0f;
    if (round == 0) {
      ballxv = ballyv = ballzv = 1.0f;
      mapx = 640.0f;
      orbs = 7;
      falling = 1;
      state[249][11] = fixed::CRUMBLED;
      timer[0][0] = 104;
    }
    EXPECT_EQ(resetlevel(), 0);
    EXPECT_EQ(ballx, 200.0f);
    EXPECT_EQ(bally, 64.0f);
    EXPECT_EQ(ballz, 100.0f);
    EXPECT_EQ(ballxv, 0.0f);
    EXPECT_EQ(ballyv, 0.0f);
    EXPECT_EQ(ballzv, 0.0f);
    EXPECT_EQ(mapx, 0.0f);
    EXPECT_EQ(orbs, 0);
    EXPECT_EQ(falling, 0);
    EXPECT_EQ(state[249][11], fixed::UNTOUCHED);
    EXPECT_EQ(timer[0][0], 0);
    EXPECT_EQ(map[3][1], fixed::CHANGEDTILE);
    EXPECT_EQ(height[4][4], 2);
    EXPECT_EQ(front[4][4], 7);
    EXPECT_EQ(blocked[4][4], 1);
    EXPECT_EQ(MAPWIDTH, 123);
  }
  EXPECT_TRUE(heard().empty());
}

}  // namespace
