// evaluate_test.cpp -- fitting the floor tiles of the block around a painted cell.
#include <climits>
#include <cstring>
#include <vector>

#include "tests/autotile/autotile_fixture.h"

namespace {

using MapGrid = std::vector<uint16_t>;

MapGrid Snapshot() {
  return MapGrid(&map[0][0], &map[0][0] + GRIDWIDTH * GRIDHEIGHT);
}

uint16_t& At(MapGrid& g, int x, int z) {
  return g[x * GRIDHEIGHT + z];
}

// Painting [x, z] beside a lone cell [x + 1, z] of the same set: the painted cell fits entry 29
// and its neighbour entry 12; nothing else changes.
struct PaintCase {
  const char* name;
  int mapwidth, x, z, set;
};

void PrintTo(const PaintCase& c, std::ostream* os) {
  *os << c.name;
}

class PaintBesideTest : public AutotileTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(PaintBesideTest, PaintedCellAndItsNeighbourRefit) {
  const PaintCase& c = GetParam();
  MAPWIDTH = c.mapwidth;
  current_autotile = c.set;
  map[c.x + 1][c.z] = 64 * c.set + 1;
  map[c.x][c.z] = 64 * c.set + 1;
  MapGrid expected = Snapshot();
  At(expected, c.x, c.z) = 64 * c.set + 30;
  At(expected, c.x + 1, c.z) = 64 * c.set + 13;
  evaluate(c.x, c.z);
  EXPECT_EQ(Snapshot(), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintBesideTest,
                         ::testing::Values(PaintCase{"set0", 200, 10, 5, 0},
                                           PaintCase{"set1", 200, 10, 5, 1},
                                           PaintCase{"beside_column_mapwidth", 200, 199, 5, 0},
                                           PaintCase{"last_row_last_columns", 250, 248, 11, 0},
                                           PaintCase{"first_row_first_column", 200, 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fixed mix of empty cells, both sets, the erase tile and three heights.
void FillMixed(unsigned seed) {
  unsigned r = seed;
  auto next = [&r] {
    r = r * 1103515245u + 12345u;
    return (r >> 16) % 100;
  };
  for (int x = 0; x < GRIDWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      const unsigned v = next();
      map[x][z] = v < 55 ? 1 + next() % 64 : v < 75 ? 65 + next() % 64 : v < 90 ? 0 : 131;
      const unsigned h = next();
      height[x][z] = h < 80 ? 0 : h < 95 ? 1 : 2;
    }
  }
}

// The outcome is that of testing every cell on the map as it stood on entry, whatever the
// order of the cells and entries; a second call changes nothing; cells outside the block and
// the other grids are left alone.
TEST_F(AutotileTest, OutcomeIsThatOfTheMapOnEntry) {
  for (int s = 0; s < autotiles; s++) {
    current_autotile = s;
    FillMixed(7 + s);
    std::vector<uint8_t> heights(&height[0][0], &height[0][0] + GRIDWIDTH * GRIDHEIGHT);
    for (int x = -2; x <= GRIDWIDTH + 1; x++) {
      for (int z = -2; z <= GRIDHEIGHT + 1; z++) {
        MapGrid expected = Snapshot();
        for (int cx = x - 1; cx <= x + 1; cx++) {
          for (int cz = z - 1; cz <= z + 1; cz++) {
            if (!incell(cx, cz)) continue;
            for (int k = 0; k < PATTERNCOUNT; k++) {
              if (tile_matrix[k] && tile_matrix[k]->test(cx, cz)) {
                At(expected, cx, cz) = 64 * s + k + 1;
              }
            }
          }
        }
        evaluate(x, z);
        ASSERT_EQ(Snapshot(), expected) << "centre " << x << "," << z;
        evaluate(x, z);
        ASSERT_EQ(Snapshot(), expected) << "second call at " << x << "," << z;
      }
    }
    EXPECT_EQ(0, std::memcmp(heights.data(), height, sizeof height));
  }
}

TEST_F(AutotileTest, CentresFarOutsideTheGridChangeNothing) {
  FillMixed(3);
  const MapGrid before = Snapshot();
  const int far[] = {INT_MIN, INT_MIN + 1, -1000, 1000, INT_MAX - 1, INT_MAX};
  for (int x : far) {
    for (int z : far) {
      evaluate(x, z);
      evaluate(x, 5);
      evaluate(5, z);
    }
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(AutotileTest, ErasedCellKeepsEraseTileWhileNeighboursRefit) {
  for (int x = 9; x <= 11; x++) {
    map[x][5] = 1;
    evaluate(x, 5);
  }
  ASSERT_EQ(map[9][5], 30);
  ASSERT_EQ(map[10][5], 12);
  ASSERT_EQ(map[11][5], 13);
  map[10][5] = 131;
  evaluate(10, 5);
  EXPECT_EQ(map[9][5], 34);
  EXPECT_EQ(map[10][5], 131);
  EXPECT_EQ(map[11][5], 34);
}

TEST_F(AutotileTest, NeighbourAtAnotherHeightFitsItsOwnLevel) {
  // [11, 5] and [12, 5] on the ground, [10, 5] painted one step up.
  map[11][5] = 1;
  map[12][5] = 1;
  map[10][5] = 1;
  height[10][5] = 1;
  evaluate(10, 5);
  EXPECT_EQ(map[10][5], 34) << "alone at its height";
  EXPECT_EQ(map[11][5], 30) << "joined only to the right";
}

TEST_F(AutotileTest, OtherValuesAreNeverRewritten) {
  current_autotile = 1;
  for (int x = 9; x <= 11; x++) {
    for (int z = 4; z <= 6; z++) map[x][z] = 1;  // set 0 only
  }
  map[10][5] = 131;
  map[9][4] = 0;
  const MapGrid before = Snapshot();
  evaluate(10, 5);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
