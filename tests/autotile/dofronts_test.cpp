// dofronts_test.cpp -- fitting front faces along a painted cell's row and the ground around it.
#include <cstring>
#include <vector>

#include "tests/autotile/autotile_fixture.h"

namespace {

// Every front and map cell starts at a marker no rule writes, so each write shows, and
// front values of 65 and above are overwritten like any other.
constexpr uint16_t FRONTMARK = 300;
// Distinct from FRONTMARK and from every value the cases expect (fronts 43, 44 and 46, map cells
// 146 to 199), so an unwritten map cell is never taken for a written one.
constexpr uint16_t MAPMARK = 500;

// One cell lifted before the call. The cases use heights 1 and 2; the painted cell may be among
// them or, as in painted_at_ground, be left at 0.
struct Raised {
  int x, z, h;
};

// One expected change: the grid letter, the cell and the exact value dofronts must leave there.
// The letter picks which expected copy the test patches.
struct Write {
  char grid;  // 'f' front, 'm' map
  int x, z, value;
};

// One call of dofronts at the painted cell [x, z], with MAPWIDTH and MAPHEIGHT set to the case's
// values; the widths used are 200 and 250.
struct FrontsCase {
  const char* name;
  int mapwidth;
  int x, z;
  std::vector<Raised> raised;  // every other cell is at height 0
  // In isolated_raised_cell, the lone cell [10, 5] at height 1 gets front 43 on its left neighbour
  // and 46 on its right. The map cell in front, [10, 6], gets 194, and the side cells [11, 5] and
  // [11, 6] get 183 and 199; its own front is not written.
  std::vector<Write> writes;   // every other front and map cell keeps its marker
  // Only row_9_of_a_level_of_4_rows lowers this, to 4, and it still expects the same five writes
  // as a mid-grid cell, rows 9 and 10 included; so the rows written do not follow MAPHEIGHT.
  int mapheight = 12;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const FrontsCase& c, std::ostream* os) {
  *os << c.name;
}

// AutotileTest's SetUp runs before each case, so every case starts from a fresh level, set 0 and a
// filled pattern table.
class DofrontsTest : public AutotileTest, public ::testing::WithParamInterface<FrontsCase> {};

TEST_P(DofrontsTest, WritesExactlyTheseCells) {
  const FrontsCase& c = GetParam();
  // Set before the markers and heights. Width matters at the right edge: last_column_of_the_level
  // writes map cells in column 200, equal to MAPWIDTH, while last_column_of_the_grid at width 250
  // writes nothing right of 249.
  MAPWIDTH = c.mapwidth;
  MAPHEIGHT = c.mapheight;
  // Every front and map cell of the whole grid, not only the level's, gets its marker, replacing
  // whatever the fixture left there.
  for (auto& column : front) {
    for (auto& cell : column) cell = FRONTMARK;
  }
  for (auto& column : map) {
    for (auto& cell : column) cell = MAPMARK;
  }
  for (const Raised& r : c.raised) height[r.x][r.z] = r.h;
  // The expectation starts as a copy of the marked grids, so every cell a case does not list must
  // still hold its marker. Each Write then replaces one cell of the copy its letter names.
  uint16_t fronts[GRIDWIDTH][GRIDHEIGHT], maps[GRIDWIDTH][GRIDHEIGHT];
  std::memcpy(fronts, front, sizeof front);
  std::memcpy(maps, map, sizeof map);
  for (const Write& w : c.writes) (w.grid == 'f' ? fronts : maps)[w.x][w.z] = w.value;
  // dofronts must not change heights; this copy is compared after each call.
  uint8_t heights[GRIDWIDTH][GRIDHEIGHT];
  std::memcpy(heights, height, sizeof height);

  // The second call starts from the first one's output rather than from the markers. Passing it
  // shows that what the written cells held does not alter what is written, and that repeating a
  // call changes nothing.
  for (int call = 1; call <= 2; call++) {
    EXPECT_EQ(dofronts(c.x, c.z), 0);
    for (int x = 0; x < GRIDWIDTH; x++) {
      for (int z = 0; z < GRIDHEIGHT; z++) {
        // The whole grid is compared, so a stray write anywhere, inside or outside the level's
        // width, fails with its cell and call number.
        EXPECT_EQ(front[x][z], fronts[x][z]) << "front " << x << "," << z << " call " << call;
        EXPECT_EQ(map[x][z], maps[x][z]) << "map " << x << "," << z << " call " << call;
      }
    }
    EXPECT_EQ(0, std::memcmp(heights, height, sizeof height));
  }
}

// In every case but column 0, the map cell in front of the painted cell gets 195 when its left
// neighbour has the painted cell's height and 194 otherwise; when that front cell is raised, it is
// not written. For example, in right_end_of_a_run, [8, 5] to [10, 5] are at height 1: [9, 5]
// matches, so [10, 6] gets 195; the fronts get [9, 5] 44, [10, 5] 46 and [11, 5] 46. In last_row,
// at z 11, nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Cases, DofrontsTest,
    ::testing::Values(
        FrontsCase{"isolated_raised_cell",
                   200,
                   10,
                   5,
                   {{10, 5, 1}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 183},
                    {'m', 11, 6, 199}}},
        FrontsCase{"isolated_wall",
                   200,
                   10,
                   5,
                   {{10, 5, 2}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 183},
                    {'m', 11, 6, 199}}},
        FrontsCase{"middle_of_a_run_of_five",
                   200,
                   10,
                   5,
                   {{8, 5, 1}, {9, 5, 1}, {10, 5, 1}, {11, 5, 1}, {12, 5, 1}},
                   {{'f', 9, 5, 44}, {'f', 10, 5, 44}, {'f', 11, 5, 44}, {'m', 10, 6, 195}}},
        FrontsCase{"left_end_of_a_run",
                   200,
                   10,
                   5,
                   {{10, 5, 1}, {11, 5, 1}, {12, 5, 1}},
                   {{'f', 9, 5, 43}, {'f', 10, 5, 43}, {'f', 11, 5, 44}, {'m', 10, 6, 194}}},
        FrontsCase{"right_end_of_a_run",
                   200,
                   10,
                   5,
                   {{8, 5, 1}, {9, 5, 1}, {10, 5, 1}},
                   {{'f', 9, 5, 44},
                    {'f', 10, 5, 46},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 195},
                    {'m', 11, 5, 183},
                    {'m', 11, 6, 199}}},
        FrontsCase{"last_row", 200, 10, 11, {{10, 11, 1}}, {}},
        FrontsCase{"column_0", 200, 0, 5, {{0, 5, 1}}, {{'f', 1, 5, 46}}},
        FrontsCase{
            "column_0_beside_its_like", 200, 0, 5, {{0, 5, 1}, {2, 5, 1}}, {{'f', 1, 5, 44}}},
        FrontsCase{"column_1",
                   200,
                   1,
                   5,
                   {{1, 5, 1}},
                   {{'f', 2, 5, 46}, {'m', 1, 6, 194}, {'m', 2, 5, 183}, {'m', 2, 6, 199}}},
        FrontsCase{"column_1_beside_column_0",
                   200,
                   1,
                   5,
                   {{0, 5, 1}, {1, 5, 1}},
                   {{'f', 1, 5, 46},
                    {'f', 2, 5, 46},
                    {'m', 1, 6, 195},
                    {'m', 2, 5, 183},
                    {'m', 2, 6, 199}}},
        FrontsCase{"last_column_of_the_level",
                   200,
                   199,
                   5,
                   {{199, 5, 1}},
                   {{'f', 198, 5, 43}, {'m', 199, 6, 194}, {'m', 200, 5, 183}, {'m', 200, 6, 199}}},
        FrontsCase{"last_column_beside_raised_column_mapwidth",
                   200,
                   199,
                   5,
                   {{199, 5, 1}, {200, 5, 1}},
                   {{'f', 198, 5, 43}, {'f', 199, 5, 43}, {'m', 199, 6, 194}}},
        FrontsCase{"last_column_of_the_grid",
                   250,
                   249,
                   5,
                   {{249, 5, 1}},
                   {{'f', 248, 5, 43}, {'m', 249, 6, 194}}},
        FrontsCase{"last_column_of_the_grid_at_ground",
                   250,
                   249,
                   5,
                   {},
                   {{'f', 248, 5, 44}, {'f', 249, 5, 44}, {'m', 249, 6, 195}}},
        FrontsCase{"side_cell_below_raised_row_above",
                   200,
                   10,
                   5,
                   {{10, 5, 1}, {10, 4, 1}, {11, 4, 1}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 197},
                    {'m', 11, 6, 199}}},
        FrontsCase{"side_cell_below_raised_cell_above_only",
                   200,
                   10,
                   5,
                   {{10, 5, 1}, {10, 4, 1}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 146},
                    {'m', 11, 6, 199}}},
        FrontsCase{"side_cell_in_row_0",
                   200,
                   10,
                   0,
                   {{10, 0, 1}},
                   {{'f', 9, 0, 43},
                    {'f', 11, 0, 46},
                    {'m', 10, 1, 194},
                    {'m', 11, 0, 183},
                    {'m', 11, 1, 199}}},
        FrontsCase{"side_cell_raised_corner_raised",
                   200,
                   10,
                   5,
                   {{10, 5, 2}, {11, 5, 1}, {11, 6, 1}},
                   {{'f', 9, 5, 43}, {'f', 11, 5, 46}, {'m', 10, 6, 194}}},
        FrontsCase{"painted_at_ground",
                   200,
                   10,
                   5,
                   {},
                   {{'f', 9, 5, 44}, {'f', 10, 5, 44}, {'f', 11, 5, 44}, {'m', 10, 6, 195}}},
        FrontsCase{"painted_at_ground_beside_raised_right",
                   200,
                   10,
                   5,
                   {{11, 5, 1}},
                   {{'f', 9, 5, 44},
                    {'f', 10, 5, 46},
                    {'f', 11, 5, 44},
                    {'m', 10, 6, 195},
                    {'m', 11, 6, 199}}},
        FrontsCase{"cell_in_front_raised",
                   200,
                   10,
                   5,
                   {{10, 5, 1}, {10, 6, 1}},
                   {{'f', 9, 5, 43}, {'f', 11, 5, 46}}},
        // Neighbours raised to another height than the painted cell's: every side compares with
        // the painted cell's height, never with a neighbour's own nor with "raised at all".
        FrontsCase{"wall_in_a_row_of_raised_cells",
                   200,
                   10,
                   5,
                   {{8, 5, 1}, {9, 5, 1}, {10, 5, 2}, {11, 5, 1}, {12, 5, 1}},
                   {{'f', 9, 5, 43}, {'f', 11, 5, 46}, {'m', 10, 6, 194}, {'m', 11, 6, 199}}},
        FrontsCase{"raised_cell_in_a_row_of_walls",
                   200,
                   10,
                   5,
                   {{8, 5, 2}, {9, 5, 2}, {10, 5, 1}, {11, 5, 2}, {12, 5, 2}},
                   {{'f', 9, 5, 43}, {'f', 11, 5, 46}, {'m', 10, 6, 194}, {'m', 11, 6, 199}}},
        FrontsCase{"wall_beside_raised_cells_on_the_left_only",
                   200,
                   10,
                   5,
                   {{9, 5, 1}, {10, 5, 2}, {11, 5, 2}, {12, 5, 1}},
                   {{'f', 9, 5, 43}, {'f', 10, 5, 43}, {'f', 11, 5, 46}, {'m', 10, 6, 194}}},
        FrontsCase{"wall_beside_raised_cells_on_the_right_only",
                   200,
                   10,
                   5,
                   {{8, 5, 1}, {9, 5, 2}, {10, 5, 2}, {11, 5, 1}},
                   {{'f', 9, 5, 43},
                    {'f', 10, 5, 46},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 195},
                    {'m', 11, 6, 199}}},
        FrontsCase{"wall_between_walls_beyond_raised_cells",
                   200,
                   10,
                   5,
                   {{8, 5, 2}, {9, 5, 1}, {10, 5, 2}, {11, 5, 1}, {12, 5, 2}},
                   {{'f', 9, 5, 44}, {'f', 11, 5, 44}, {'m', 10, 6, 194}, {'m', 11, 6, 199}}},
        FrontsCase{"wall_behind_a_raised_cell_in_front",
                   200,
                   10,
                   5,
                   {{10, 5, 2}, {10, 6, 1}},
                   {{'f', 9, 5, 43}, {'f', 11, 5, 46}}},
        FrontsCase{"wall_beside_a_raised_corner_cell",
                   200,
                   10,
                   5,
                   {{10, 5, 2}, {11, 6, 1}},
                   {{'f', 9, 5, 43}, {'f', 11, 5, 46}, {'m', 10, 6, 194}, {'m', 11, 5, 183}}},
        FrontsCase{"wall_below_raised_cells_of_another_height",
                   200,
                   10,
                   5,
                   {{10, 5, 2}, {10, 4, 1}, {11, 4, 1}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 183},
                    {'m', 11, 6, 199}}},
        FrontsCase{"wall_below_a_wall_beside_a_raised_cell",
                   200,
                   10,
                   5,
                   {{10, 5, 2}, {10, 4, 2}, {11, 4, 1}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 146},
                    {'m', 11, 6, 199}}},
        FrontsCase{"wall_below_a_raised_cell_beside_a_wall",
                   200,
                   10,
                   5,
                   {{10, 5, 2}, {10, 4, 1}, {11, 4, 2}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 197},
                    {'m', 11, 6, 199}}},
        FrontsCase{"raised_cell_below_walls",
                   200,
                   10,
                   5,
                   {{10, 5, 1}, {10, 4, 2}, {11, 4, 2}},
                   {{'f', 9, 5, 43},
                    {'f', 11, 5, 46},
                    {'m', 10, 6, 194},
                    {'m', 11, 5, 183},
                    {'m', 11, 6, 199}}},
        FrontsCase{"row_9_of_a_level_of_4_rows",
                   200,
                   10,
                   9,
                   {{10, 9, 1}},
                   {{'f', 9, 9, 43},
                    {'f', 11, 9, 46},
                    {'m', 10, 10, 194},
                    {'m', 11, 9, 183},
                    {'m', 11, 10, 199}},
                   4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
