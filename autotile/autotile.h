// autotile.h -- autotiling: 3 x 3 neighbourhood patterns, the pattern table, the fitting of
// floor tiles around a painted cell and the fitting of front faces along its row.
//
// An autotile set is PATTERNCOUNT consecutive map values: set s holds 64s + 1 to 64s + 64, and
// entry k of tile_matrix stands for the value 64s + k + 1. A neighbour is joined to a cell when
// it lies inside the 250 x 12 grid, has the cell's height and holds a value of the current set.
#pragma once

#include <memory>

constexpr int PATTERNCOUNT = 64;

// One entry of the pattern table: for each of a cell's eight neighbours, whether it must be
// joined (1), must not be (0) or may be either (2).
class tile_pattern {
 public:
  // Indexed [dx + 1][dz + 1], dx the column offset and dz the row offset. All zero until set
  // fills it; the centre is 1 in every pattern that set makes.
  int pattern[3][3] = {};

  // A new pattern from the eight neighbours in reading order: a, b, c the row above (z - 1)
  // from left to right, d and e the left and right neighbours, f, g, h the row below.
  static std::shared_ptr<tile_pattern> set(int a, int b, int c, int d, int e, int f, int g, int h);

  // 1 when the neighbourhood of cell [x, z] fits the pattern, else 0. Reads map, height and
  // current_autotile; never reads a cell outside the grid (a centre outside fits nothing).
  int test(int x, int z) const;
};

// The pattern table: entries 0 to 41 and 48 to 57 filled, the rest null. Null at program load;
// createtilematrix empties it and filltilematrix fills it, both once during start-up.
extern std::shared_ptr<tile_pattern> tile_matrix[PATTERNCOUNT];

// The editor's current autotile set, 0 or 1; 0 at program load.
extern int current_autotile;
// The number of autotile sets the editor cycles through: 2, never changed.
extern int autotiles;

// Start-up: sets every entry of tile_matrix to null.
void createtilematrix();

// Start-up, right after createtilematrix: stores a new pattern in entries 0 to 41 and then 48
// to 57, in ascending order.
void filltilematrix();

// Refits the floor tiles of the 3 x 3 block around [x, z]: each cell inside the grid takes the
// value of the highest-numbered entry whose pattern fits it, and keeps its value when none
// does. Any x and z are accepted. Returns 0.
int evaluate(int x, int z);

// The front and map values dofronts writes. Front faces, by which of the cell's row neighbours
// stand at the painted height:
constexpr int FRONTLEFTEND = 43;   // only the right one: the face's left end
constexpr int FRONTMIDDLE = 44;    // both
constexpr int FRONTRIGHTEND = 46;  // only the left one: the face's right end

// Grass around a raised cell, in the block's shadow:
constexpr int GROUNDFRONT = 194;        // in front of the cell
constexpr int GROUNDFRONTJOINED = 195;  // in front of it, its left neighbour raised too
constexpr int GROUNDSIDE = 183;         // beside it on the right
constexpr int GROUNDSIDEBACK = 146;     // beside it, the cell behind it raised too
constexpr int GROUNDSIDECORNER = 197;   // beside it, the cell behind the side cell raised too
constexpr int GROUNDCORNER = 199;       // diagonally in front of it on the right

// Fits the front faces of row z in columns max(x - 1, 1) to min(x + 1, MAPWIDTH - 1) and the
// ground tiles in front of and beside the painted cell [x, z], from the heights around it.
// Nothing happens when z >= 11. Reads outside the grid give height 0 and writes outside it are
// dropped (column MAPWIDTH when MAPWIDTH is 250). Returns 0.
int dofronts(int x, int z);
