// sheet_test.cpp -- the generated tile sheet, loaded as the game loads it: every cell the game
// and the editor name shows what it stands for, and the autotile cells follow the pattern table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "autotile/autotile.h"
#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "tests/tools/content.h"

namespace {

struct Px {
  int r, g, b, a;
};

class Sheet : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    tiles = LoadAnimImage(gamefile("graphics/tileset2.png"), 64, 64, 0, 256, MASKEDIMAGE);
    createtilematrix();
    filltilematrix();
  }
  static void TearDownTestSuite() { tiles.reset(); }
  void SetUp() override { ASSERT_TRUE(tiles) << LoadError(); }

  static Px at(int cell, int x, int y) {
    const uint8_t* p = &tiles->pixmaps[cell]->pixels[(y * 64 + x) * 4];
    return Px{p[0], p[1], p[2], p[3]};
  }
  // Sum of the colour channels' differences between two pixels.
  static int diff(Px a, Px b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  static bool opaque(int cell) {
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++)
        if (at(cell, x, y).a != 255) return false;
    return true;
  }
  // Pixels with some alpha inside the box x0 <= x < x1, y0 <= y < y1.
  static int ink(int cell, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += at(cell, x, y).a > 0;
    return n;
  }
  static double luminance(int cell) {
    double sum = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) {
        Px p = at(cell, x, y);
        sum += 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
      }
    return sum / 4096;
  }

  static std::shared_ptr<TImage> tiles;
};

std::shared_ptr<TImage> Sheet::tiles;

constexpr int SAME = 12, DIFFERENT = 60;
constexpr int FULLGRASS = 17, FULLSTONE = 64 + 17;  // the entry every neighbour joins

TEST_F(Sheet, HoldsSixteenBySixteenCellsWithAlpha) {
  EXPECT_EQ(ImageWidth(tiles), 64);
  EXPECT_EQ(ImageHeight(tiles), 64);
  ASSERT_EQ(tiles->pixmaps.size(), 256u);
  // Loaded masked, a sheet with alpha keeps it: the ball's corner stays clear.
  EXPECT_EQ(at(135, 0, 0).a, 0);
  for (int cell = 0; cell < 256; cell++)
    EXPECT_GT(ink(cell, 0, 0, 64, 64), 0) << "cell " << cell << " is empty";
}

// Each autotile cell, probed near the middle of each edge and in each corner: it shows the
// plain ground of the fully joined cell where that side is joined, and something else (the
// edge onto bare earth) where it is not; a corner shows the ground only when both edges beside
// it and the corner itself are joined.
TEST_F(Sheet, AutotileCellsAreDrawnForTheNeighbourhoodTheirEntryFits) {
  struct Probe {
    int x, y, dx, dz;
  };
  const Probe probes[] = {{32, 2, 0, -1}, {32, 61, 0, 1}, {2, 32, -1, 0}, {61, 32, 1, 0},
                          {2, 2, -1, -1}, {61, 2, 1, -1}, {2, 61, -1, 1}, {61, 61, 1, 1}};
  int checked = 0;
  for (int set = 0; set < 2; set++) {
    const int full = set == 0 ? FULLGRASS : FULLSTONE;
    for (int k = 0; k < PATTERNCOUNT; k++) {
      if (!tile_matrix[k] || (set == 0 && k == 1)) continue;  // cell 1 is the plain front face
      const auto& p = tile_matrix[k]->pattern;
      for (const Probe& probe : probes) {
        bool joined = p[probe.dx + 1][1] == 1 && p[1][probe.dz + 1] == 1 &&
                      p[probe.dx + 1][probe.dz + 1] == 1;
        if (probe.dx == 0) joined = p[1][probe.dz + 1] == 1;
        if (probe.dz == 0) joined = p[probe.dx + 1][1] == 1;
        int cell = set * PATTERNCOUNT + k;
        int d = diff(at(cell, probe.x, probe.y), at(full, probe.x, probe.y));
        if (joined) {
          EXPECT_LE(d, SAME) << "cell " << cell << " at " << probe.x << "," << probe.y;
        } else {
          EXPECT_GE(d, DIFFERENT) << "cell " << cell << " at " << probe.x << "," << probe.y;
        }
        checked++;
      }
      EXPECT_TRUE(opaque(set * PATTERNCOUNT + k)) << "cell " << set * PATTERNCOUNT + k;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST_F(Sheet, FrontFacesCloseTheirEnds) {
  // 1 the lone block, 42 the left end, 43 the middle, 45 the right end of a row of blocks.
  for (int cell : {1, 42, 43, 45}) EXPECT_TRUE(opaque(cell)) << cell;
  for (int y : {12, 44}) {
    EXPECT_GE(diff(at(42, 1, y), at(43, 1, y)), DIFFERENT / 2);
    EXPECT_LE(diff(at(42, 62, y), at(43, 62, y)), SAME);
    EXPECT_GE(diff(at(45, 62, y), at(43, 62, y)), DIFFERENT / 2);
    EXPECT_LE(diff(at(45, 1, y), at(43, 1, y)), SAME);
    EXPECT_LE(diff(at(1, 1, y), at(42, 1, y)), SAME);
    EXPECT_LE(diff(at(1, 62, y), at(45, 62, y)), SAME);
  }
  // The middle face runs on from one cell into the next.
  for (int y = 0; y < 64; y += 4) EXPECT_LE(diff(at(43, 0, y), at(43, 63, y)), DIFFERENT) << y;
}

TEST_F(Sheet, TheSwitchBecomesAPlainPieceOfGrass) {
  EXPECT_TRUE(opaque(48));
  EXPECT_TRUE(opaque(49));
  EXPECT_GE(diff(at(48, 32, 32), at(49, 32, 32)), DIFFERENT);
  EXPECT_LE(diff(at(49, 32, 32), at(FULLGRASS, 32, 32)), SAME);
  EXPECT_LE(diff(at(48, 32, 2), at(49, 32, 2)), SAME);
}

TEST_F(Sheet, GroundCellsAreOpaqueAndTellApart) {
  for (int cell : {130, 145, 182, 193, 194, 196, 198, 208, 209, 230, 231, 136})
    EXPECT_TRUE(opaque(cell)) << cell;
  // Erased ground is neither grass nor stone.
  EXPECT_GE(diff(at(130, 32, 32), at(FULLGRASS, 32, 32)), DIFFERENT);
  EXPECT_GE(diff(at(130, 32, 32), at(FULLSTONE, 32, 32)), DIFFERENT);
  // The editor's crumbling tile is the one the game draws.
  EXPECT_LE(diff(at(208, 20, 20), at(209, 20, 20)), SAME);
  // The orb's base with and without its orb: the same plinth, a different socket.
  EXPECT_GE(diff(at(230, 32, 32), at(231, 32, 32)), DIFFERENT);
  EXPECT_LE(diff(at(230, 2, 2), at(231, 2, 2)), SAME);
}

TEST_F(Sheet, ShadowTilesAreDarkGrassOpenTowardTheBlock) {
  struct Shadow {
    int cell;
    int x, y;  // a point on the edge toward the block
  };
  for (Shadow s : {Shadow{193, 32, 2}, Shadow{194, 32, 2}, Shadow{182, 2, 32}, Shadow{145, 2, 32},
                   Shadow{196, 2, 32}, Shadow{198, 2, 2}}) {
    EXPECT_LT(luminance(s.cell), 0.97 * luminance(FULLGRASS)) << s.cell;
    EXPECT_GE(diff(at(s.cell, s.x, s.y), at(FULLGRASS, s.x, s.y)), DIFFERENT) << s.cell;
    // The far side, away from the block and its shadow, is plain grass.
    EXPECT_LE(diff(at(s.cell, 61, 61), at(FULLGRASS, 61, 61)), SAME) << s.cell;
  }
}

TEST_F(Sheet, SpritesStandClearOfTheirCell) {
  for (int cell : {135, 137, 151}) {
    for (int corner : {0, 63}) {
      EXPECT_EQ(at(cell, corner, corner).a, 0) << cell;
      EXPECT_EQ(at(cell, corner, 63 - corner).a, 0) << cell;
    }
  }
  EXPECT_EQ(at(135, 32, 32).a, 255);
  EXPECT_EQ(at(137, 32, 34).a, 255);
  // The ball is stored upside down (the game maps the cell's top row to the quad's lower edge),
  // so its highlight lies in the cell's lower half.
  int brightest = 0, row = 0;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      Px p = at(135, x, y);
      if (p.a == 255 && p.r + p.g + p.b > brightest) brightest = p.r + p.g + p.b, row = y;
    }
  EXPECT_GT(row, 32);
  // The orb glows: partly clear pixels around the gem.
  EXPECT_GT(ink(137, 0, 0, 64, 64) - ink(137, 20, 22, 44, 46), 100);
}

TEST_F(Sheet, TheShadowIsSoftAndHalfClear) {
  int centre = at(151, 32, 32).a;
  EXPECT_GE(centre, 96);
  EXPECT_LE(centre, 160);
  EXPECT_LT(at(151, 32, 46).a, centre);
  EXPECT_GT(at(151, 32, 46).a, 0);
  EXPECT_LT(diff(at(151, 32, 32), Px{0, 0, 0, 0}), 3 * 40);  // dark
}

TEST_F(Sheet, TheBlockedOverlayIsATranslucentHatch) {
  int clear = 0, maxalpha = 0;
  long sum = 0;
  for (int y = 0; y < 64; y++)
    for (int x = 0; x < 64; x++) {
      int a = at(238, x, y).a;
      clear += a == 0;
      maxalpha = std::max(maxalpha, a);
      sum += a;
    }
  EXPECT_GT(maxalpha, 0);
  EXPECT_LT(maxalpha, 255);
  EXPECT_GT(clear, 4096 / 5);
  EXPECT_GT(sum / 4096, 255 / 8);
}

TEST_F(Sheet, TheBarCellsShowInTheBarsVisibleRows) {
  // Only the upper 51 rows of the bar row reach the screen.
  for (int cell = 152; cell <= 158; cell++) EXPECT_GT(ink(cell, 0, 0, 64, 51), 1000) << cell;
  EXPECT_GT(ink(216, 0, 0, 64, 51), 300);
  // The strip repeats down the screen: its first and last rows meet.
  for (int x = 0; x < 64; x++) EXPECT_LE(diff(at(136, x, 0), at(136, x, 63)), SAME) << x;
  // The times sign keeps out of the first digit's place.
  EXPECT_GT(ink(217, 0, 0, 24, 51), 20);
  EXPECT_EQ(ink(217, 24, 0, 64, 64), 0);
}

TEST_F(Sheet, DigitsFitTheirPlacesAndDiffer) {
  const int cells[10] = {218, 219, 220, 221, 222, 223, 234, 235, 236, 237};
  for (int d = 0; d < 10; d++) {
    int cell = cells[d];
    EXPECT_GT(ink(cell, 0, 0, 26, 51), 60) << d;
    // The units glyph is drawn 24 to the right of the tens: each glyph keeps left of that.
    EXPECT_EQ(ink(cell, 26, 0, 64, 64), 0) << d;
    EXPECT_EQ(ink(cell, 0, 51, 64, 64), 0) << d;
    for (int e = 0; e < d; e++) {
      int differing = 0;
      for (int y = 0; y < 51; y++)
        for (int x = 0; x < 26; x++)
          differing += std::abs(at(cell, x, y).a - at(cells[e], x, y).a) > 128;
      EXPECT_GT(differing, 20) << d << " and " << e;
    }
  }
}

}  // namespace
