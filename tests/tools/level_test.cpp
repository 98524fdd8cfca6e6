// level_test.cpp -- the shipped level: it loads and saves back byte for byte, names only cells
// the sheet holds, keeps the ball inside, casts its shadows on grass, and every orb and the end
// can be reached.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include "level/assets.h"
#include "level/cells.h"
#include "mapfile/mapfile.h"
#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "tests/support/fixednumbers.h"
#include "tests/support/tempdir.h"
#include "tests/tools/content.h"
#include "tools/level/leveltext.h"

namespace {

class Level : public testing::Test {
 protected:
  void SetUp() override {
    creategrids();
    std::string previous = getcwd(buffer, sizeof buffer);
    ASSERT_EQ(chdir(TILTBALL_GAME_DIR), 0);
    loadmap();
    ASSERT_EQ(chdir(previous.c_str()), 0);
  }
  static bool wall(int cx, int cz) { return !incell(cx, cz) || height[cx][cz] > 1; }
  // Cells the ball can roll to from its start, four-connected through cells that are no wall.
  static std::vector<bool> reachable() {
    std::vector<bool> seen(GRIDWIDTH * GRIDHEIGHT, false);
    std::deque<int> queue{3 * GRIDHEIGHT + 1};
    seen[queue.front()] = true;
    while (!queue.empty()) {
      int c = queue.front();
      queue.pop_front();
      int cx = c / GRIDHEIGHT, cz = c % GRIDHEIGHT;
      const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto& s : steps) {
        int nx = cx + s[0], nz = cz + s[1];
        if (nx < 0 || nx >= MAPWIDTH || wall(nx, nz) || seen[nx * GRIDHEIGHT + nz]) continue;
        seen[nx * GRIDHEIGHT + nz] = true;
        queue.push_back(nx * GRIDHEIGHT + nz);
      }
    }
    return seen;
  }
  char buffer[4096];
};

TEST_F(Level, HasTwoHundredColumnsAndSavesBackByteForByte) {
  EXPECT_EQ(MAPWIDTH, 200);
  EXPECT_EQ(MAPHEIGHT, 12);
  std::string shipped = ReadFile(gamefile("maps/1/map1.map"));
  ASSERT_EQ(shipped.size(), 1024u + 6u * 200 * 12 + 1);
  TempDir dir;
  ASSERT_EQ(mkdir("maps", 0755), 0);
  ASSERT_EQ(mkdir("maps/1", 0755), 0);
  savemap();
  EXPECT_EQ(ReadFile(dir.file("maps/1/map1.map")), shipped);
}

TEST_F(Level, NamesOnlyCellsTheSheetDraws) {
  auto tiles = LoadAnimImage(gamefile("graphics/tileset2.png"), 64, 64, 0, 256, MASKEDIMAGE);
  ASSERT_TRUE(tiles) << LoadError();
  auto drawn = [&](int cell) {
    const auto& px = tiles->pixmaps[cell]->pixels;
    int opaque = 0;
    for (size_t p = 3; p < px.size(); p += 4) opaque += px[p] == 255;
    return opaque;
  };
  for (int x = 0; x < MAPWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      SCOPED_TRACE(testing::Message() << "cell " << x << "," << z);
      int v = map[x][z];
      ASSERT_GE(v, 1);
      ASSERT_LE(v, TILECOUNT);
      int cell = v == fixed::CRUMBLETILE ? fixed::CRUMBLETILE : v - 1;
      EXPECT_EQ(drawn(cell), 64 * 64) << "map " << v;
      if (v == fixed::ORBTILE) {
        EXPECT_EQ(drawn(230), 64 * 64);
      }
      // A face is drawn where the cell stands above the one in front of it (row 11 is never
      // drawn, but row 10's faces look at it).
      if (z <= 10) {
        int h = height[x][z], ahead = height[x][z + 1];
        if ((h == 1 && ahead == 0) || (h > 1 && ahead < h)) {
          int f = front[x][z];
          ASSERT_GE(f, 1);
          ASSERT_LE(f, TILECOUNT);
          EXPECT_EQ(drawn(f - 1), 64 * 64) << "front " << f;
        }
      }
    }
  }
}

// The ground beside and in front of a block takes fixed shadow tiles whatever set it was
// painted with, and the sheet draws them as grass: a shadow that fell on stone would show a
// patch of grass in it.
TEST_F(Level, ShadowsFallOnlyOnGrass) {
  LevelText text = readleveltext(datafile("level1.txt"));
  ASSERT_EQ(text.width(), MAPWIDTH);
  int shadows = 0;
  for (int x = 0; x < MAPWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      int v = map[x][z];
      if (v != 146 && v != 183 && v != 194 && v != 195 && v != 197 && v != 199) continue;
      shadows++;
      EXPECT_EQ(text.rows[z][x], '.') << "shadow " << v << " at " << x << "," << z;
    }
  }
  EXPECT_GT(shadows, 0);
}

TEST_F(Level, WallsHoldTheFarSideAndTheNearSide) {
  for (int x = 0; x < MAPWIDTH; x++) {
    EXPECT_GT(height[x][0], 1) << "column " << x;
    // Row 11 bounds the near side; it is lower only where row 10 stands as a wall itself.
    EXPECT_TRUE(height[x][11] > 1 || height[x][10] > 1) << "column " << x;
  }
}

TEST_F(Level, EveryOrbAndTheEndCanBeReached) {
  std::vector<bool> seen = reachable();
  int orbs = 0;
  for (int x = 0; x < MAPWIDTH; x++)
    for (int z = 0; z < GRIDHEIGHT; z++)
      if (map[x][z] == fixed::ORBTILE) {
        orbs++;
        EXPECT_TRUE(seen[x * GRIDHEIGHT + z]) << "orb at " << x << "," << z;
      }
  EXPECT_GE(orbs, 40);
  EXPECT_LE(orbs, 80);
  bool end = false;
  for (int z = 0; z < GRIDHEIGHT; z++) end |= seen[(MAPWIDTH - 1) * GRIDHEIGHT + z];
  EXPECT_TRUE(end);
  // The ball starts in cell 3, 1 on plain floor.
  EXPECT_LE(height[3][1], 1);
  EXPECT_NE(map[3][1], fixed::CRUMBLETILE);
}

}  // namespace
