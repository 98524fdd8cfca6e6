// substeps_test.cpp -- the 130 collision sub-steps: probes, walls, the view's right edge, the near
// bound, rebounds, trace lines and wall sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "level/assets.h"
#include "physics/physics.h"
#include "tests/physics/ballrig.h"

namespace {

// A ball moving near one wall cell.
struct Reach {
  const char* what;
  int wx, wz;  // the one wall cell
  float x, z, xv, zv;
  const char* line;  // the one response, or nothing
};

class SubSteps : public BallRig {
 protected:
  void SetUp() override {
    BallRig::SetUp();
    floor(1);
  }
  // A fresh attempt on open floor with the case's one wall cell and the ball as it says.
  void place(const Reach& c) {
    resetlevel();
    floor(1);
    cell(c.wx, c.wz, 1, 2);
    ballx = c.x;
    ballz = c.z;
    ballxv = c.xv;
    ballzv = c.zv;
  }
  // Runs the sub-steps of one frame and gives what they printed.
  std::string run() {
    testing::internal::CaptureStdout();
    moveball();
    return testing::internal::GetCapturedStdout();
  }
};

struct Still {
  const char* what;
  int wx, wz, h;  // a cell given height h (none when h is 0)
  float x, z;
  float y;
  const char* line;
  int count;
};

// A ball at rest: a zero velocity counts as moving right and down, never left or up.
TEST_F(SubSteps, BallAtRestAnswersEverySubStepOnlyToTheRightAndDown) {
  const Still cases[] = {
      {"right wall", 4, 1, 2, 250.0f, 100.0f, 64.0f, "Collided RIGHT", 130},
      {"right wall, high above it", 4, 1, 2, 250.0f, 100.0f, 200.0f, "Collided RIGHT", 130},
      {"tallest wall", 4, 1, 255, 250.0f, 100.0f, 64.0f, "Collided RIGHT", 130},
      {"raised block is no wall", 4, 1, 1, 250.0f, 100.0f, 64.0f, "Collided RIGHT", 0},
      {"probe on a column's first unit", 2, 1, 2, 112.0f, 100.0f, 64.0f, "Collided RIGHT", 130},
      {"probe just before the column", 2, 1, 2, 111.9f, 100.0f, 64.0f, "Collided RIGHT", 0},
      {"left wall", 2, 1, 2, 200.0f, 100.0f, 64.0f, "Collided LEFT", 0},
      {"up wall", 3, 0, 2, 220.0f, 70.0f, 64.0f, "Collided UP", 0},
      {"down wall", 3, 2, 2, 220.0f, 120.0f, 64.0f, "Collided DOWN", 130},
      {"near bound", 0, 0, 0, 220.0f, 690.0f, 64.0f, "Collided DOWN", 130},
      {"right wall before the near bound", 4, 10, 2, 250.0f, 690.0f, 64.0f, "Collided RIGHT", 130},
  };
  for (const Still& c : cases) {
    SCOPED_TRACE(c.what);
    backend->sounds.clear();
    resetlevel();
    floor(1);
    if (c.h) cell(c.wx, c.wz, 1, c.h);
    ballx = c.x;
    ballz = c.z;
    bally = c.y;
    std::string out = run();
    EXPECT_EQ(countlines(out, c.line), c.count);
    EXPECT_EQ(out.size(), c.count * (std::string(c.line).size() + 2));
    EXPECT_EQ(ballx, c.x);
    EXPECT_EQ(ballz, c.z);
    auto sounds = heard();
    ASSERT_EQ(sounds.size(), static_cast<size_t>(c.count));
    std::set<int> slots;
    for (const Heard& h : sounds) {
      EXPECT_EQ(h.channel, ballc.get());
      slots.insert(h.slot);
    }
    if (c.count) {
      EXPECT_EQ(slots, (std::set<int>{2, 3, 4, 5}));
    }
  }
}

struct Edge {
  float mapx, x, z;
  const char* line;  // what answers, or nothing
};

// Both bounds compare strictly; the view's right edge is the single-precision sum of mapx and
// the display width.
TEST_F(SubSteps, ViewEdgeAndNearBoundAnswerOnlyBeyondThem) {
  const Edge cases[] = {
      {0.0f, 1024.0f, 100.0f, nullptr},
      {0.0f, std::nextafter(1024.0f, 2000.0f), 100.0f, "Collided RIGHT"},
      {100.5f, 1124.5f, 100.0f, nullptr},
      {0.003f, 0.003f + 1024.0f, 100.0f, nullptr},  // above mapx + 1024 in double
      {0.0f, 500.0f, 688.0f, nullptr},
      {0.0f, 500.0f, std::nextafter(688.0f, 1000.0f), "Collided DOWN"},
  };
  for (const Edge& c : cases) {
    SCOPED_TRACE(testing::Message() << "mapx " << c.mapx << " x " << c.x << " z " << c.z);
    resetlevel();
    mapx = c.mapx;
    ballx = c.x;
    ballz = c.z;
    std::string out = run();
    if (c.line)
      EXPECT_EQ(countlines(out, c.line), 130);
    else
      EXPECT_EQ(out, "");
  }
}

TEST_F(SubSteps, WallResponseReversesAndMovesTwiceInItsSubStep) {
  cell(2, 2, 1, 2);  // reached only by the probe at (x - 16, z + 4)
  ballx = 200.0f;
  ballz = 124.0f;
  ballxv = -0.05f;
  std::string out = run();
  EXPECT_EQ(out, "Collided LEFT\r\n");
  float v = -0.05f * -0.6f;
  EXPECT_EQ(ballxv, v);
  float x = 200.0f + v;
  for (int i = 0; i < 130; i++) x = x + v;
  EXPECT_EQ(ballx, x);
  EXPECT_EQ(ballz, 124.0f);
  auto sounds = heard();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_GE(sounds[0].slot, 2);
  EXPECT_LE(sounds[0].slot, 5);
  EXPECT_EQ(sounds[0].channel, ballc.get());
}

TEST_F(SubSteps, WallsOnBothSidesAnswerByTurns) {
  cell(2, 1, 1, 2);
  ballx = 200.0f;
  mapx = 200.0f - 1024.0f - 1.0f;  // the view's right edge just left of the ball
  ballxv = -0.01f;
  std::string out = run();
  std::string expected;
  for (int i = 0; i < 65; i++) expected += "Collided LEFT\r\nCollided RIGHT\r\n";
  EXPECT_EQ(out, expected);
  EXPECT_LT(std::fabs(ballxv), 1e-20f);
  EXPECT_NE(ballxv, 0.0f);
}

// Every test has two probes, 16 ahead of the centre and 4 to either side of it. Each probe meets
// a wall cell that only it reaches, with the ball 4 units across from the cell's side, and misses
// the same cell 4.5 units across.
TEST_F(SubSteps, EachOfTheEightProbesMeetsTheWallOnlyItReaches) {
  const Reach cases[] = {
      {"left, z - 4", 2, 1, 200.0f, 131.9f, -0.001f, 0.0f, "Collided LEFT"},
      {"left, z - 4, too far", 2, 1, 200.0f, 132.5f, -0.001f, 0.0f, nullptr},
      {"left, z + 4", 2, 2, 200.0f, 124.0f, -0.001f, 0.0f, "Collided LEFT"},
      {"left, z + 4, too far", 2, 2, 200.0f, 123.5f, -0.001f, 0.0f, nullptr},
      {"right, z - 4", 4, 1, 240.0f, 131.9f, 0.001f, 0.0f, "Collided RIGHT"},
      {"right, z - 4, too far", 4, 1, 240.0f, 132.5f, 0.001f, 0.0f, nullptr},
      {"right, z + 4", 4, 2, 240.0f, 124.0f, 0.001f, 0.0f, "Collided RIGHT"},
      {"right, z + 4, too far", 4, 2, 240.0f, 123.5f, 0.001f, 0.0f, nullptr},
      {"up, x - 4", 2, 0, 195.9f, 70.0f, 0.0f, -0.001f, "Collided UP"},
      {"up, x - 4, too far", 2, 0, 196.5f, 70.0f, 0.0f, -0.001f, nullptr},
      {"up, x + 4", 3, 0, 188.0f, 70.0f, 0.0f, -0.001f, "Collided UP"},
      {"up, x + 4, too far", 3, 0, 187.5f, 70.0f, 0.0f, -0.001f, nullptr},
      {"down, x - 4", 2, 2, 195.9f, 120.0f, 0.0f, 0.001f, "Collided DOWN"},
      {"down, x - 4, too far", 2, 2, 196.5f, 120.0f, 0.0f, 0.001f, nullptr},
      {"down, x + 4", 3, 2, 188.0f, 120.0f, 0.0f, 0.001f, "Collided DOWN"},
      {"down, x + 4, too far", 3, 2, 187.5f, 120.0f, 0.0f, 0.001f, nullptr},
  };
  for (const Reach& c : cases) {
    SCOPED_TRACE(c.what);
    place(c);
    EXPECT_EQ(run(), c.line ? std::string(c.line) + "\r\n" : "");
  }
}

// A probe less than 64 units before column 0 or row 0 lies in it: truncated toward zero, -63.5
// is -63, in cell 0.
TEST_F(SubSteps, ProbesJustBeforeColumnOrRowZeroLieInThem) {
  const Reach cases[] = {
      {"left probe at x -63.5", 0, 2, -47.5f, 126.0f, -0.001f, -0.001f, "Collided LEFT"},
      {"left probe at x -64.5", 0, 2, -48.5f, 126.0f, -0.001f, -0.001f, nullptr},
      {"up probe at z -63.5", 3, 0, 200.0f, -47.5f, -0.001f, -0.001f, "Collided UP"},
      {"up probe at z -64.5", 3, 0, 200.0f, -48.5f, -0.001f, -0.001f, nullptr},
  };
  for (const Reach& c : cases) {
    SCOPED_TRACE(c.what);
    place(c);
    // The ball stands in the wall's own column or row, so the wall answers on both sides by turns
    // once the first response has turned the velocity.
    const std::string out = run();
    if (c.line)
      EXPECT_EQ(out.substr(0, out.find('\n') + 1), std::string(c.line) + "\r\n");
    else
      EXPECT_EQ(out, "");
  }
}

// Probes outside the grid find no wall, though the grid's edge cells are walls.
TEST_F(SubSteps, ProbesBeyondTheGridFindNoWall) {
  MAPWIDTH = 250;
  for (int cx = 0; cx < GRIDWIDTH; cx++) height[cx][0] = height[cx][GRIDHEIGHT - 1] = 2;
  for (int cz = 0; cz < GRIDHEIGHT; cz++) height[0][cz] = height[GRIDWIDTH - 1][cz] = 2;
  struct {
    float mapx, x, z, xv, zv;
  } const cases[] = {
      {15000.0f, 16010.0f, 300.0f, 0.0f, 0.0f},  // right, up and down probes in column 250
      {15000.0f, 500.0f, -100.0f, 0.0f, -0.1f},  // every probe in row -1
      {15000.0f, 500.0f, 860.0f, -0.1f, -0.1f},  // every probe in row 13
      {-1024.0f, -100.0f, 300.0f, -0.1f, 0.0f},  // every probe in column -1 or -2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " z " << c.z);
    mapx = c.mapx;
    ballx = c.x;
    ballz = c.z;
    ballxv = c.xv;
    ballzv = c.zv;
    EXPECT_EQ(run(), "");
  }
}

}  // namespace
