// sprites.h -- the game's round things and marks: the ball, its shadow, the orb and its base,
// the crumbling slab, the switch, the blocked hatch, and a family of decoration tiles.
#pragma once

#include "tools/art/ground.h"
#include "tools/art/paint.h"

// The ball: a glossy sphere of radius 17 in the middle of the cell, clear around it. Drawn
// upside down when flipped (the game maps the cell's top row to the quad's lower edge).
Shader ballsprite(const Palette& palette, bool flipped);
// The ball's shadow: a soft dark disc, at most half opaque.
Shader ballshadow();
// The orb: a glowing gem floating in the upper middle of the cell, clear around its glow.
Shader orbsprite(const Palette& palette);
// The orb's base on dirt: a stone plinth whose socket glows while the orb is there.
Shader orbbase(const Ground& ground, bool withorb);
// A cracked slab that crumbles once touched; seed varies the cracks.
Shader crumbleslab(const Ground& ground, int seed);
// The switch: a round button on a grass plate.
Shader switchtile(const Ground& ground, const Joins& joins);
// A translucent red hatch with a border, to lay over a blocked cell.
Shader blockedhatch(const Palette& palette);
// The left strip of the bottom bar: a panel with gold trim and a stud, repeating downward.
Shader barstrip(const Palette& palette);

// Decoration tile number n (any n from 0: after the last design they repeat, some with other
// colours). Designs 0 to 6 dress grass, 7 to 12 stone.
constexpr int DECORATIONS = 34;
Shader decoration(const Ground& ground, int n);
