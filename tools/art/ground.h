// ground.h -- the materials of the level's tiles (dirt, grass, stone paving, wall faces) and
// the laying of grass or stone on dirt by which neighbours of a cell carry the same ground.
#pragma once

#include "tools/art/image.h"
#include "tools/art/palette.h"

// Which of a cell's eight neighbours carry the cell's own ground, indexed [dx + 1][dz + 1]
// (dx the column offset, dz the row offset); the centre is always joined.
struct Joins {
  bool at[3][3];
  static Joins all();
  static Joins none();
  // From an autotile pattern: 1 joined, 0 not; 2 (either) is taken as not joined, which is how
  // such a corner looks anyway, since an edge beside it is open.
  static Joins frompattern(const int pattern[3][3]);
};

// How far point (x, y) of a cell (0 to 64, y down) lies inside the ground the joins describe:
// the ground keeps inset away from every edge toward an unjoined neighbour, rounds its outer
// corners with radius round, and is notched by a quarter circle of radius inset where two joined
// edges meet an unjoined corner. Positive inside, negative outside; at most 32.
float groundinset(const Joins& joins, float x, float y, float inset, float round);

// The neighbours of a cell, [dx + 1][dz + 1], that hold a raised block.
struct Blocks {
  bool at[3][3] = {};
};

class Ground {
 public:
  explicit Ground(const Palette& palette);

  // Plain textures, repeating every cell.
  Colour dirt(float x, float y) const;
  Colour grass(float x, float y) const;
  Colour stone(float x, float y) const;

  // Autotile set 0 (grass) or 1 (stone paving) laid on dirt as joins describe.
  Colour autotile(int set, const Joins& joins, float x, float y) const;

  // A wall's front face: a coping lip over two courses of blocks; an end closes the face on
  // the left or right.
  Colour face(float x, float y, bool leftend, bool rightend) const;

  // Darkens c by the soft shadow that the blocks cast toward the right and the viewer.
  Colour shadowed(Colour c, const Blocks& blocks, float x, float y) const;

  const Palette& palette;

 private:
  // The colours the textures use at every sample, looked up once.
  Colour dirt_, dirtdark_, pebble_, grass_, grassdark_, grasslight_, grassedge_, stone_,
      stonelight_, stonedark_, stoneedge_, grout_, face_, facelight_, facedark_, mortar_,
      shadowtint_;
};
