// playthrough_test.cpp -- the shipped level can be finished: a simple steering bot plays it with
// the game's own frame steps, the arrow keys going through the headless backend, and reaches the
// end without losing the ball. It follows the shortest way round the walls, keeps to one part of
// the view, and meets each band of crumbling slabs the way a player learns to: it waits until
// the band's far side is in view, then takes it at speed (bounces on slabs give no push).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "level/assets.h"
#include "level/cells.h"
#include "mapfile/mapfile.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/sound/sound.h"
#include "platform/system.h"
#include "tests/support/fixednumbers.h"
#include "tests/support/playframe.h"
#include "tests/tools/content.h"

namespace {

bool wall(int cx, int cz) {
  return !incell(cx, cz) || height[cx][cz] > 1;
}

class Bot {
 public:
  Bot(HeadlessBackend& backend, float reach) : backend_(backend), reach_(reach) { measure(); }

  // Holds the arrow keys for the next frame.
  void steer() {
    int cx = static_cast<int>(ballx) / 64, cz = static_cast<int>(ballz) / 64;
    float wantx, wantz;
    aim(cx, cz, wantx, wantz);
    slabs(cx, cz, wantx);
    // A kick of 2.2 comes with each bounce: ask for one when the velocity is off by more than half.
    bool want[4] = {ballxv > wantx + 1.1f, ballzv > wantz + 1.1f, ballxv < wantx - 1.1f,
                    ballzv < wantz - 1.1f};
    const int keys[4] = {KEYLEFT, KEYUP, KEYRIGHT, KEYDOWN};
    for (int k = 0; k < 4; k++) {
      if (want[k] == held_[k]) continue;
      if (want[k]) {
        backend_.KeyPress(backend_.Frames(), keys[k]);
      } else {
        backend_.KeyRelease(backend_.Frames(), keys[k]);
      }
      held_[k] = want[k];
    }
  }

 private:
  // Steps from each cell to the last column, round the walls.
  void measure() {
    distance_.assign(GRIDWIDTH * GRIDHEIGHT, 1 << 29);
    std::deque<int> queue;
    for (int z = 0; z < GRIDHEIGHT; z++) {
      if (wall(MAPWIDTH - 1, z)) continue;
      distance_[(MAPWIDTH - 1) * GRIDHEIGHT + z] = 0;
      queue.push_back((MAPWIDTH - 1) * GRIDHEIGHT + z);
    }
    while (!queue.empty()) {
      int c = queue.front();
      queue.pop_front();
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto& s : steps) {
        int nx = c / GRIDHEIGHT + s[0], nz = c % GRIDHEIGHT + s[1];
        if (nx < 0 || nx >= MAPWIDTH || wall(nx, nz)) continue;
        int n = nx * GRIDHEIGHT + nz;
        if (distance_[n] <= distance_[c] + 1) continue;
        distance_[n] = distance_[c] + 1;
        queue.push_back(n);
      }
    }
  }

  bool insight(float tx, float tz) const {
    for (int s = 1; s <= 20; s++) {
      float x = ballx + (tx - ballx) * s / 20, z = ballz + (tz - ballz) * s / 20;
      for (float ox : {-18.0f, 18.0f})
        for (float oz : {-18.0f, 18.0f})
          if (wall(static_cast<int>(x + ox) / 64, static_cast<int>(z + oz) / 64)) return false;
    }
    return true;
  }

  // Heads for the cell nearest the end among those a few cells ahead in a clear line.
  void aim(int cx, int cz, float& wantx, float& wantz) const {
    int bx = cx, bz = cz, best = distance_[cx * GRIDHEIGHT + cz];
    for (int tx = std::max(cx - 2, 0); tx <= std::min(cx + 4, MAPWIDTH - 1); tx++) {
      for (int tz = 1; tz <= 10; tz++) {
        int d = distance_[tx * GRIDHEIGHT + tz];
        if (wall(tx, tz) || d >= best || !insight(tx * 64 + 32.0f, tz * 64 + 32.0f)) continue;
        best = d;
        bx = tx;
        bz = tz;
      }
    }
    float tx = bx == MAPWIDTH - 1 ? MAPWIDTH * 64 + 128.0f : bx * 64 + 32.0f;
    wantx = std::clamp((tx - ballx) / 40, -3.0f, 4.5f);
    wantz = std::clamp((bz * 64 + 32.0f - ballz) / 40, -4.0f, 4.0f);
    if (ballx < mapx + 250) wantx = std::max(wantx, 3.0f);
    if (ballx > mapx + reach_ && mapx < MAPWIDTH * 64 - 1024) wantx = std::min(wantx, 0.5f);
  }

  void slabs(int cx, int cz, float& wantx) {
    int start = -1, end = -1;
    for (int tx = cx; tx <= std::min(cx + 5, MAPWIDTH - 1); tx++) {
      bool slab = false;
      for (int tz = 1; tz <= 10; tz++) slab |= map[tx][tz] == fixed::CRUMBLETILE;
      if (!slab && start >= 0) break;
      if (slab && start < 0) start = tx;
      if (slab) end = tx;
    }
    if (runto_ >= 0 && cx > runto_) runto_ = -1;
    bool onslab = map[cx][cz] == fixed::CRUMBLETILE;
    if (start >= 0 && runto_ < 0 && !onslab && (end + 2) * 64 > mapx + 1000) {
      // Wait a few cells back, room enough to gather speed.
      wantx = std::clamp(((start - 4) * 64 + 32 - ballx) / 40, -2.0f, 2.0f);
    } else if (start >= 0 || onslab || runto_ >= 0) {
      if (runto_ < 0) runto_ = end;
      wantx = 4.5f;
    }
  }

  HeadlessBackend& backend_;
  float reach_;  // how far into the view the bot lets the ball run ahead of its left edge
  std::vector<int> distance_;
  bool held_[4] = {};
  int runto_ = -1;
};

class Playthrough : public testing::TestWithParam<float> {};

TEST_P(Playthrough, ABotReachesTheEndWithoutLosingTheBall) {
  HeadlessBackend& backend = InstallHeadless();
  ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
  creategrids();
  char previous[4096];
  ASSERT_TRUE(getcwd(previous, sizeof previous));
  ASSERT_EQ(chdir(TILTBALL_GAME_DIR), 0);
  loadmap();
  ASSERT_EQ(chdir(previous), 0);
  for (auto& sound : fx) sound = CreateSound({0}, 1, 44100);
  ballc = AllocChannel();
  bonusc = AllocChannel();
  SeedRnd(1);
  resetlevel();
  testing::internal::CaptureStdout();  // the collision trace lines

  Bot bot(backend, GetParam());
  int frames = 0, deaths = 0, bestorbs = 0;
  bool finished = false;
  for (; frames < 20000 && !finished && deaths == 0; frames++) {
    bot.steer();
    float scroll = mapx;
    playframe();
    if (mapx < scroll) deaths++;  // resetlevel put the view back
    bestorbs = std::max(bestorbs, orbs);
    finished = ballx > MAPWIDTH * 64 - 12;
  }
  testing::internal::GetCapturedStdout();
  EndGraphics();
  EXPECT_EQ(deaths, 0) << "lost the ball in frame " << frames << " at x " << ballx;
  EXPECT_TRUE(finished);
  // The view needs MAPWIDTH * 64 - 1024 frames to reach the end, and the ball cannot get ahead
  // of it; a fair level lets the bot finish soon after.
  EXPECT_LT(frames, MAPWIDTH * 64 - 1024 + 600);
  EXPECT_GT(bestorbs, 0);
}

// Near the left edge of the view, in its middle, and pressing at its right edge.
INSTANTIATE_TEST_SUITE_P(Reach, Playthrough, testing::Values(400.0f, 700.0f, 950.0f));

}  // namespace
