// tilematrix_test.cpp -- the pattern table: its shape, and what it makes of every neighbourhood.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "tests/autotile/autotile_fixture.h"

namespace {

using Pattern = std::array<int, 9>;

Pattern Values(const tile_pattern& p) {
  Pattern v;
  for (int i = 0; i < 3; i++) {
    for (int j = 0; j < 3; j++) v[i * 3 + j] = p.pattern[i][j];
  }
  return v;
}

bool Filled(int k) {
  return (k >= 0 && k <= 41) || (k >= 48 && k <= 57);
}

TEST_F(AutotileTest, CreateEmptiesTheTable) {
  createtilematrix();
  for (int k = 0; k < PATTERNCOUNT; k++) EXPECT_EQ(tile_matrix[k], nullptr) << k;
}

TEST_F(AutotileTest, TableShape) {
  std::set<const tile_pattern*> objects;
  for (int k = 0; k < PATTERNCOUNT; k++) {
    ASSERT_EQ(tile_matrix[k] != nullptr, Filled(k)) << k;
    if (!tile_matrix[k]) continue;
    objects.insert(tile_matrix[k].get());
    const auto& p = tile_matrix[k]->pattern;
    EXPECT_EQ(p[1][1], 1) << k;
    // Edges are 0 or 1; a corner is 2 exactly when an edge beside it is 0.
    const int b = p[1][0], d = p[0][1], e = p[2][1], g = p[1][2];
    for (int edge : {b, d, e, g}) EXPECT_TRUE(edge == 0 || edge == 1) << k;
    const int corners[4][3] = {{p[0][0], b, d}, {p[2][0], b, e}, {p[0][2], d, g}, {p[2][2], e, g}};
    for (const auto& c : corners) EXPECT_EQ(c[0] == 2, !(c[1] && c[2])) << k;
  }
  EXPECT_EQ(objects.size(), 52u) << "no pattern object shared between entries";
}

TEST_F(AutotileTest, IdenticalEntries) {
  std::vector<std::vector<int>> groups;
  std::vector<Pattern> seen;
  for (int k = 0; k < PATTERNCOUNT; k++) {
    if (!tile_matrix[k]) continue;
    const Pattern v = Values(*tile_matrix[k]);
    auto it = std::find(seen.begin(), seen.end(), v);
    if (it == seen.end()) {
      seen.push_back(v);
      groups.push_back({k});
    } else {
      groups[it - seen.begin()].push_back(k);
    }
  }
  std::vector<std::vector<int>> shared;
  for (const auto& g : groups) {
    if (g.size() > 1) shared.push_back(g);
  }
  const std::vector<std::vector<int>> expected = {
      {0, 1, 16, 17}, {2, 3}, {4, 5}, {10, 11}, {18, 19}, {20, 21}, {26, 27}, {32, 33}, {48, 49}};
  EXPECT_EQ(shared, expected);
  EXPECT_EQ(seen.size(), 41u);
}

// A centre cell in the grid's interior of set s, with the neighbours in `joined` holding set s
// and the others empty.
constexpr int CELLX = 20, CELLZ = 5;

void Neighbourhood(int joined, int s) {
  creategrids();
  map[CELLX][CELLZ] = 64 * s + 1;
  for (int n = 0; n < 8; n++) {
    if (joined & (1 << n)) map[CELLX + NEIGHBOURDX[n]][CELLZ + NEIGHBOURDZ[n]] = 64 * s + 1;
  }
}

// The six neighbourhoods that no entry fits: the four edges with one corner, or one diagonal.
bool Unfitted(int joined) {
  const int edges = Neighbours("bdeg");
  if ((joined & edges) != edges) return false;
  const int corners = joined & Neighbours("acfh");
  return corners == Neighbours("a") || corners == Neighbours("c") || corners == Neighbours("f") ||
         corners == Neighbours("h") || corners == Neighbours("ah") || corners == Neighbours("cf");
}

TEST_F(AutotileTest, EveryNeighbourhoodFitsAtMostOnePattern) {
  std::set<int> deciders;
  for (int s = 0; s < autotiles; s++) {
    current_autotile = s;
    for (int joined = 0; joined < 256; joined++) {
      Neighbourhood(joined, s);
      std::set<Pattern> fitting;
      int highest = -1;
      for (int k = 0; k < PATTERNCOUNT; k++) {
        if (tile_matrix[k] && tile_matrix[k]->test(CELLX, CELLZ)) {
          fitting.insert(Values(*tile_matrix[k]));
          highest = k;
        }
      }
      EXPECT_EQ(fitting.size(), Unfitted(joined) ? 0u : 1u) << "neighbours " << joined;
      evaluate(CELLX, CELLZ);
      EXPECT_EQ(map[CELLX][CELLZ], highest < 0 ? 64 * s + 1 : 64 * s + highest + 1)
          << "neighbours " << joined;
      if (highest >= 0) deciders.insert(highest);
    }
  }
  // The lower entries of each identical group never decide; every other filled entry does.
  const std::set<int> shadowed = {0, 1, 2, 4, 10, 16, 18, 20, 26, 32, 48};
  std::set<int> expected;
  for (int k = 0; k < PATTERNCOUNT; k++) {
    if (Filled(k) && !shadowed.count(k)) expected.insert(k);
  }
  EXPECT_EQ(deciders, expected);
}

struct DecideCase {
  const char* joined;  // neighbour letters, a to h in reading order
  int entry;           // the entry that decides, -1 when none fits
};

void PrintTo(const DecideCase& c, std::ostream* os) {
  *os << "joined \"" << c.joined << "\"";
}

class DecideTest : public AutotileTest, public ::testing::WithParamInterface<DecideCase> {};

TEST_P(DecideTest, CentreTakesTheDecidingEntry) {
  const DecideCase& c = GetParam();
  for (int s = 0; s < autotiles; s++) {
    current_autotile = s;
    Neighbourhood(Neighbours(c.joined), s);
    evaluate(CELLX, CELLZ);
    EXPECT_EQ(map[CELLX][CELLZ], c.entry < 0 ? 64 * s + 1 : 64 * s + c.entry + 1) << "set " << s;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecideTest,
    ::testing::Values(DecideCase{"abcdefgh", 17}, DecideCase{"", 33}, DecideCase{"acfh", 33},
                      DecideCase{"bdeg", 49}, DecideCase{"de", 11}, DecideCase{"bg", 27},
                      DecideCase{"g", 28}, DecideCase{"egh", 24}, DecideCase{"abde", 57},
                      DecideCase{"abcde", 21}, DecideCase{"e", 29}, DecideCase{"d", 12},
                      DecideCase{"abdeg", -1}, DecideCase{"bcdeg", -1}, DecideCase{"bdegh", -1},
                      DecideCase{"abdegh", -1}, DecideCase{"bcdefg", -1}),
    [](const auto& info) {
      return std::string("joined_") + (*info.param.joined ? info.param.joined : "none");
    });

// What each filled entry asks of a cell's neighbours: those that must be joined, and those that
// may be either; every other neighbour must not be joined.
struct EntryRule {
  int k;
  const char* joined;
  const char* either;
};

const EntryRule RULES[] = {
    {0, "abcdefgh", ""},  {1, "abcdefgh", ""},  {2, "defgh", "ac"},  {3, "defgh", "ac"},
    {4, "abdfg", "ch"},   {5, "abdfg", "ch"},   {6, "abdefgh", ""},  {7, "abcdefg", ""},
    {8, "dfg", "ach"},    {9, "abd", "cfh"},    {10, "de", "acfh"},  {11, "de", "acfh"},
    {12, "d", "acfh"},    {13, "b", "acfh"},    {14, "bdefgh", ""},  {15, "abdefg", ""},
    {16, "abcdefgh", ""}, {17, "abcdefgh", ""}, {18, "bcegh", "af"}, {19, "bcegh", "af"},
    {20, "abcde", "fh"},  {21, "abcde", "fh"},  {22, "bcdefgh", ""}, {23, "abcdegh", ""},
    {24, "egh", "acf"},   {25, "bce", "afh"},   {26, "bg", "acfh"},  {27, "bg", "acfh"},
    {28, "g", "acfh"},    {29, "e", "acfh"},    {30, "bcdegh", ""},  {31, "abcdeg", ""},
    {32, "", "acfh"},     {33, "", "acfh"},     {34, "bde", "fh"},   {35, "beg", "af"},
    {36, "dg", "ach"},    {37, "bd", "cfh"},    {38, "defg", "ac"},  {39, "abdg", "ch"},
    {40, "degh", "ac"},   {41, "bdfg", "ch"},   {48, "bdeg", ""},    {49, "bdeg", ""},
    {50, "bdg", "ch"},    {51, "deg", "ac"},    {52, "eg", "acf"},   {53, "be", "afh"},
    {54, "begh", "af"},   {55, "bcde", "fh"},   {56, "bceg", "af"},  {57, "abde", "fh"},
};

bool Fits(const EntryRule& rule, int joined) {
  return (joined & ~Neighbours(rule.either)) == Neighbours(rule.joined);
}

// The rules' choice for a neighbourhood: the highest entry that fits it, or none.
const EntryRule* Chosen(int joined) {
  const EntryRule* chosen = nullptr;
  for (const EntryRule& rule : RULES)
    if (Fits(rule, joined)) chosen = &rule;
  return chosen;
}

// For every filled entry, two neighbourhoods it fits: its open neighbours all not joined, and all
// joined. Each is decided by that entry or, where a higher entry asks the very same, by the
// highest of those; evaluate gives the cell the deciding entry's value.
TEST_F(AutotileTest, EveryEntryDecidesTheNeighbourhoodsItDescribes) {
  std::set<int> decided;
  for (const EntryRule& rule : RULES) {
    for (bool open : {false, true}) {
      const int joined = Neighbours(rule.joined) | (open ? Neighbours(rule.either) : 0);
      SCOPED_TRACE(testing::Message() << "entry " << rule.k << ", open neighbours "
                                      << (open ? "joined" : "not joined"));
      const EntryRule* chosen = Chosen(joined);
      ASSERT_NE(chosen, nullptr);
      ASSERT_GE(chosen->k, rule.k);
      ASSERT_EQ(std::string(chosen->joined), rule.joined);
      ASSERT_EQ(std::string(chosen->either), rule.either);
      decided.insert(chosen->k);
      for (int s = 0; s < autotiles; s++) {
        current_autotile = s;
        Neighbourhood(joined, s);
        evaluate(CELLX, CELLZ);
        EXPECT_EQ(map[CELLX][CELLZ], 64 * s + chosen->k + 1) << "set " << s;
      }
    }
  }
  // The lower entries of each group asking the same never decide.
  EXPECT_EQ(decided.size(), 41u);
  for (int k : {0, 1, 2, 4, 10, 16, 18, 20, 26, 32, 48}) EXPECT_EQ(decided.count(k), 0u) << k;
}

// With every cell of the grid in the set, the only neighbours not joined are those outside.
TEST_F(AutotileTest, BordersCountAsNotJoined) {
  const struct {
    int x, z, entry;
  } cases[] = {{0, 5, 19},  {249, 5, 5}, {5, 0, 3},    {5, 11, 21}, {0, 0, 24},
               {249, 0, 8}, {0, 11, 25}, {249, 11, 9}, {5, 5, 17}};
  for (const auto& c : cases) {
    for (auto& column : map) {
      for (auto& cell : column) cell = 1;
    }
    evaluate(c.x, c.z);
    EXPECT_EQ(map[c.x][c.z], c.entry + 1) << c.x << "," << c.z;
  }
}

}  // namespace
