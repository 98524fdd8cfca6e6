// assets.h -- the objects start-up makes and the frame steps share: the tile sheet, one texture
// per sheet cell, the sound effects and their two channels. Each is made once, during start-up
// (loadtiles, loadsounds), and held until the process ends.
#pragma once

#include <memory>

#include "level/level.h"

struct TImage;
struct TSound;
struct TChannel;

// The sound effects, by the slot each plays from.
constexpr int FXCRUMBLE = 0;    // the first landing on a crumbling tile
constexpr int FXFALL = 1;       // a landing on a touched one: the ball falls through
constexpr int FXWALLFIRST = 2;  // a wall hit plays one of slots FXWALLFIRST to FXWALLLAST
constexpr int FXWALLLAST = 5;   // at random
constexpr int FXBOUNCE = 5;     // an ordinary floor bounce, which shares the last wall sound
constexpr int FXDEATH = 6;      // a fall too deep, or the ball left behind by the view
constexpr int FXORB = 7;        // an orb taken
constexpr int FXCOUNT = 8;

extern std::shared_ptr<TImage> tiles;        // the tile sheet: 256 cells of 64 x 64, masked
extern int tiles_tex[TILECOUNT];             // the OpenGL texture of each cell
extern std::shared_ptr<TSound> fx[FXCOUNT];  // the sound effects
extern std::shared_ptr<TChannel> ballc;      // the ball's sounds, volume 0.15
extern std::shared_ptr<TChannel> bonusc;     // the event sounds, volume 0.3
