// play_test.cpp -- whole frames of the ball's rules on small levels, with scripted arrow keys:
// bouncing, rebounds, crumbling and falling, orbs, the changing tile, death and restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/input.h"
#include "tests/physics/ballrig.h"
#include "tests/support/ballmodel.h"
#include "tests/support/fixednumbers.h"

namespace {

class Play : public BallRig {
 protected:
  void SetUp() override {
    BallRig::SetUp();
    floor(1);
    testing::internal::CaptureStdout();
  }
  void TearDown() override {
    testing::internal::GetCapturedStdout();
    BallRig::TearDown();
  }
  // What the frames printed since the last call.
  std::string printed() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // The sounds asked for on one channel.
  std::vector<Heard> on(const TChannel* channel) const {
    std::vector<Heard> out;
    for (const Heard& h : heard())
      if (h.channel == channel) out.push_back(h);
    return out;
  }
};

TEST_F(Play, BallAtRestBouncesInPlace) {
  float lowest = bally;
  for (int n = 0; n < 160; n++) {
    frame();
    lowest = std::min(lowest, bally);
    ASSERT_EQ(ballx, 200.0f);
    ASSERT_EQ(ballz, 100.0f);
  }
  EXPECT_EQ(printed(), "");
  auto sounds = heard();
  ASSERT_GE(sounds.size(), 3u);
  for (const Heard& h : sounds) {
    EXPECT_EQ(h.slot, 5);
    EXPECT_EQ(h.channel, ballc.get());
  }
  // The bounces come ever sooner as each one loses a little height.
  for (size_t i = 2; i < sounds.size(); i++)
    EXPECT_LE(sounds[i].frame - sounds[i - 1].frame, sounds[i - 1].frame - sounds[i - 2].frame);
  EXPECT_GT(lowest, 16.0f - 8.0f);
}

// Right and Down held from the start over open floor: in every frame the ball stands where the
// rules put it, and it bounces, with its kicks, in the frames they say.
TEST_F(Play, HeldArrowsKickAtEachBounceAndPushBetween) {
  backend->KeyPress(0, KEYRIGHT);
  backend->KeyPress(0, KEYDOWN);
  OpenFloorBall model;
  int bounces = 0;
  for (int n = 0; n < 120; n++) {
    SCOPED_TRACE(testing::Message() << "frame " << n);
    const size_t before = heard(5).size();
    frame();
    model.frame(Steer{1, 1});
    bounces += model.bounced;
    ASSERT_NEAR(ballx, model.x, MODELTOLERANCE);
    ASSERT_NEAR(bally, model.y, MODELTOLERANCE);
    ASSERT_NEAR(ballz, model.z, MODELTOLERANCE);
    ASSERT_EQ(heard(5).size() - before, model.bounced ? 1u : 0u);
  }
  EXPECT_EQ(bounces, 3);
  EXPECT_EQ(printed(), "");
}

TEST_F(Play, OneFrameMovesTheBallByThirteenTenthsOfItsVelocity) {
  ballxv = 1.0f;
  floorbounce();
  pickorbs();
  EXPECT_EQ(ballxv, 0.01f);
  moveball();
  EXPECT_EQ(ballx, 201.299285888671875f);
  updateball();
  EXPECT_EQ(ballxv, 0.99f);  // brought back to exactly 1, then friction
}

TEST_F(Play, CornerHitIsAnsweredOverTwoSubSteps) {
  cell(2, 1, 1, 2);
  cell(3, 0, 1, 2);
  ballz = 70.0f;
  ballxv = -1.0f;
  ballzv = -1.0f;
  frame();
  EXPECT_EQ(printed(), "Collided LEFT\r\nCollided UP\r\n");
  auto sounds = heard();
  ASSERT_EQ(sounds.size(), 2u);
  for (const Heard& h : sounds) {
    EXPECT_EQ(h.channel, ballc.get());
    EXPECT_EQ(h.frame, 0);
  }
  EXPECT_GT(ballxv, 0.0f);
  EXPECT_GT(ballzv, 0.0f);
}

TEST_F(Play, BallAtRestAgainstARightWallAnswersEverySubStep) {
  wallcolumn(4);
  ballx = 250.0f;
  for (int n = 0; n < 3; n++) {
    frame();
    EXPECT_EQ(countlines(printed(), "Collided RIGHT"), 130);
    EXPECT_EQ(ballx, 250.0f);
  }
  auto sounds = heard();
  ASSERT_EQ(sounds.size(), 390u);
  for (int n = 0; n < 3; n++) EXPECT_EQ(sounds[130 * n + 129].frame, n);
}

TEST_F(Play, CrumblingTileSinksGivesWayAndTheFallEndsInARestart) {
  cell(2, 1, fixed::CRUMBLETILE);
  cell(3, 1, fixed::CRUMBLETILE);  // under the start position
  int touched = frameuntil([] { return state[3][1] == fixed::TOUCHED; }, 100);
  ASSERT_GT(touched, 0);
  EXPECT_EQ(state[2][1], fixed::UNTOUCHED);
  EXPECT_GT(ballyv, 0.0f);
  EXPECT_EQ(timer[3][1], 4);

  // The tile sinks while the ball is up, and is gone before it lands again.
  int crumbled = frameuntil([] { return state[3][1] == fixed::CRUMBLED; }, 100);
  EXPECT_EQ(crumbled, 25);
  ASSERT_EQ(falling, 0);
  ASSERT_GT(frameuntil([] { return falling == 1; }, 100), 0);
  float falltop = bally;

  // Falling: no more bounces, down past the floor until below the fall limit.
  float before = bally;
  int fell = frameuntil(
      [&] {
        bool restarted = bally == 64.0f && falling == 0;
        if (!restarted) before = bally;
        return restarted;
      },
      200);
  ASSERT_GT(fell, 0);
  EXPECT_LT(falltop, 16.0f);
  EXPECT_GE(before, -256.0f);  // the last frame before the death was still above the limit
  EXPECT_EQ(ballyv, -0.2f);
  EXPECT_EQ(mapx, 1.0f);
  EXPECT_EQ(state[3][1], fixed::UNTOUCHED);
  EXPECT_EQ(timer[3][1], 0);

  auto events = on(bonusc.get());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].slot, 0);
  EXPECT_EQ(events[1].slot, 1);
  EXPECT_EQ(events[2].slot, 6);
  EXPECT_EQ(events[2].frame, backend->Frames() - 1);
  EXPECT_TRUE(on(ballc.get()).empty());  // never an ordinary bounce
  EXPECT_EQ(printed(), "");

  // The next attempt finds the tile whole: its first landing starts it sinking again.
  ASSERT_GT(frameuntil([] { return state[3][1] == fixed::TOUCHED; }, 100), 0);
  EXPECT_EQ(falling, 0);
  EXPECT_EQ(on(bonusc.get()).back().slot, 0);
}

TEST_F(Play, OrbTakenIsBackAfterADeathWithTheCountReset) {
  cell(3, 1, fixed::ORBTILE);  // under the start position
  frame();
  EXPECT_EQ(orbs, 1);
  EXPECT_EQ(state[3][1], fixed::TOUCHED);
  int died = frameuntil([] { return orbs == 0; }, 300);
  ASSERT_GT(died, 0);
  EXPECT_EQ(state[3][1], fixed::UNTOUCHED);
  frame();
  EXPECT_EQ(orbs, 1);
  auto events = on(bonusc.get());
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].slot, 7);
  EXPECT_EQ(events[0].frame, 0);
  EXPECT_EQ(events[1].slot, 6);
  EXPECT_EQ(events[2].slot, 7);
  EXPECT_EQ(events[2].frame, events[1].frame + 1);
}

TEST_F(Play, RollingAcrossTwoOrbsTakesBoth) {
  cell(3, 1, fixed::ORBTILE);
  cell(4, 1, fixed::ORBTILE);
  backend->KeyPress(0, KEYRIGHT);
  ASSERT_GT(frameuntil([] { return ballx > 330.0f; }, 200), 0);
  EXPECT_EQ(orbs, 2);
  auto orbsounds = heard(7);
  ASSERT_EQ(orbsounds.size(), 2u);
  EXPECT_LT(orbsounds[0].frame, orbsounds[1].frame);
}

TEST_F(Play, DeathByTheScroll) {
  // The view's left edge gains a unit a frame; a ball at rest dies once it is within 32 of it.
  int died = frameuntil([this] { return !heard(6).empty(); }, 300);
  EXPECT_EQ(died, 170);
  EXPECT_EQ(heard(6)[0].frame, 169);  // the first frame whose scroll, 169, passes 200 - 32
  EXPECT_EQ(heard(6)[0].channel, bonusc.get());
  EXPECT_EQ(ballx, 200.0f);
  EXPECT_EQ(bally, 64.0f);
  EXPECT_EQ(ballyv, -0.2f);
  EXPECT_EQ(mapx, 1.0f);  // reset, then this frame's scroll
}

TEST_F(Play, ChangedTileStaysChangedAfterARestart) {
  cell(3, 1, fixed::CHANGETILE);  // under the start position
  ASSERT_GT(frameuntil([] { return map[3][1] != fixed::CHANGETILE; }, 100), 0);
  EXPECT_EQ(map[3][1], fixed::CHANGEDTILE);
  ASSERT_GT(frameuntil([this] { return !heard(6).empty(); }, 300), 0);
  EXPECT_EQ(map[3][1], fixed::CHANGEDTILE);
  for (int n = 0; n < 60; n++) frame();  // and bounces on it again
  EXPECT_EQ(map[3][1], fixed::CHANGEDTILE);
}

// The right probes leave the grid just before the end of a 250-column level.
TEST_F(Play, FullWidthLevelCanBeFinished) {
  MAPWIDTH = 250;
  floor(1);
  mapx = 250 * 64 - 1024;
  ballx = 15900.0f;
  backend->KeyPress(0, KEYRIGHT);
  ASSERT_GT(frameuntil([] { return ballx > 250 * 64 - 12; }, 300), 0);
  EXPECT_EQ(printed(), "");
  EXPECT_EQ(mapx, 250 * 64 - 1024);
}

// Toward small z only walls stop the ball; past the grid's far edge the floor still bounces it.
TEST_F(Play, BallSteeredPastTheFarEdgeKeepsBouncing) {
  MAPWIDTH = 16;  // narrower than the view: no scroll
  backend->KeyPress(0, KEYUP);
  int past = frameuntil([] { return ballz < -200.0f; }, 400);
  ASSERT_GT(past, 0);
  int bounces = 0;
  for (int n = 0; n < 60; n++) {
    frame();
    if (!heard().empty() && heard().back().frame == backend->Frames() - 1) bounces++;
  }
  EXPECT_GT(bounces, 0);
  EXPECT_LT(ballz, -200.0f);
  EXPECT_EQ(printed(), "");
  EXPECT_TRUE(heard(6).empty());
}

}  // namespace
