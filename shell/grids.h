// grids.h -- the level grids, their used extent and cell accessors, and the game state that
// start-up creates and the subsystems share (tile sheet, tile textures, sounds).
//
// Every grid is GRIDWIDTH x GRIDHEIGHT cells indexed [x][z], x the column along the level and z
// the row across it, z varying fastest. The accessors take world positions: the cell is
// (x / 64, z / 64), each division truncating toward zero. A position whose cell lies outside
// the 250 x 12 grid reads 0 and is never written.
#pragma once

#include <cstdint>
#include <memory>

struct TImage;
struct TSound;
struct TChannel;

constexpr int GRIDWIDTH = 250;
constexpr int GRIDHEIGHT = 12;
constexpr int CELLSIZE = 64;
constexpr int TILECOUNT = 256;

// map values with rules of their own.
constexpr int CHANGETILE = 49;  // becomes CHANGEDTILE at the first ordinary bounce on it
constexpr int CHANGEDTILE = 50;
constexpr int CRUMBLETILE = 209;  // sinks once touched, then crumbles away
constexpr int ORBTILE = 232;      // carries an orb until taken

// state values.
constexpr int UNTOUCHED = 0;
constexpr int TOUCHED = 1;
constexpr int CRUMBLED = 2;

// The six grids. map, height, front and blocked are the level (saved in the map file); state
// and timer are the current attempt's (zeroed by creategrids and by resetlevel).
extern uint16_t map[GRIDWIDTH][GRIDHEIGHT];     // floor tile: 0 none, v drawn with cell v - 1
extern uint8_t height[GRIDWIDTH][GRIDHEIGHT];   // block height: 1 raised, above 1 a wall
extern uint16_t front[GRIDWIDTH][GRIDHEIGHT];   // front face tile, drawn with cell v - 1
extern uint8_t blocked[GRIDWIDTH][GRIDHEIGHT];  // editor flag, never read in play
extern uint8_t state[GRIDWIDTH][GRIDHEIGHT];    // UNTOUCHED, TOUCHED, CRUMBLED
extern uint8_t timer[GRIDWIDTH][GRIDHEIGHT];    // crumble timer

// Used extent, set by loadmap: columns 0 to MAPWIDTH - 1 and rows 0 to MAPHEIGHT - 1 are the
// level. 200 and 12 until a map is loaded.
extern int MAPWIDTH;
extern int MAPHEIGHT;

// Zero-fills the six grids, in the order map, height, front, blocked, state, timer.
void creategrids();

// True when cell (cx, cz) lies inside the 250 x 12 grid.
inline bool incell(int cx, int cz) {
  return cx >= 0 && cx < GRIDWIDTH && cz >= 0 && cz < GRIDHEIGHT;
}

// Cell values at world position (x, z); 0 outside the grid.
int heightat(int x, int z);
int mapat(int x, int z);
int stateat(int x, int z);

// Store value's low 16 (map) or 8 (state) bits at world position (x, z); nothing outside the
// grid. Both give 0.
int setmapat(int value, int x, int z);
int setstateat(int value, int x, int z);

// Start-up's shared objects, each created once and held until the process ends.
extern std::shared_ptr<TImage> tiles;     // the tile sheet: 256 cells of 64 x 64, masked
extern int tiles_tex[TILECOUNT];          // the OpenGL texture of each cell
extern std::shared_ptr<TSound> fx[8];     // the sound effects
extern std::shared_ptr<TChannel> ballc;   // the ball's sounds, volume 0.15
extern std::shared_ptr<TChannel> bonusc;  // the event sounds, volume 0.3
