// level.h -- the game's state, all of it: the level grids and their used extent, the ball, the
// view's scroll, the orb count and the level's place in the map files. Each global says where it
// is reset. The objects start-up makes (tile sheet, textures, sounds) are in level/assets.h; the
// accessors by world position and by cell index in level/cells.h.
//
// Globals owned elsewhere: world_pitch (render/projection.h); the autotile table and set
// (autotile/autotile.h); the editor's own state (editor/leveleditor.h).
#pragma once

#include <cstdint>

// Grid and sheet dimensions, in cells and world units.
constexpr int GRIDWIDTH = 250;  // columns
constexpr int GRIDHEIGHT = 12;  // rows
constexpr int CELLSIZE = 64;    // a cell's side in world units, and a sheet cell's in pixels
constexpr int TILECOUNT = 256;  // cells of the tile sheet

// map values with rules of their own.
constexpr int CHANGETILE = 49;  // becomes CHANGEDTILE at the first ordinary bounce on it
constexpr int CHANGEDTILE = 50;
constexpr int CRUMBLETILE = 209;  // sinks once touched, then crumbles away; drawn with cell 209
constexpr int ORBTILE = 232;      // carries an orb until taken

// state values.
constexpr int UNTOUCHED = 0;
constexpr int TOUCHED = 1;
constexpr int CRUMBLED = 2;

// The six grids, GRIDWIDTH x GRIDHEIGHT cells indexed [x][z]: x the column along the level, z the
// row across it, z varying fastest. map, height, front and blocked are the level: zeroed by
// creategrids, read by loadmap, written by the editor. state and timer are the current
// attempt's: zeroed by creategrids and by resetlevel.
extern uint16_t map[GRIDWIDTH][GRIDHEIGHT];     // floor tile: 0 none, v drawn with cell v - 1
extern uint8_t height[GRIDWIDTH][GRIDHEIGHT];   // block height: 1 raised, above 1 a wall
extern uint16_t front[GRIDWIDTH][GRIDHEIGHT];   // front face tile, drawn with cell v - 1
extern uint8_t blocked[GRIDWIDTH][GRIDHEIGHT];  // editor flag, never read in play
extern uint8_t state[GRIDWIDTH][GRIDHEIGHT];    // UNTOUCHED, TOUCHED, CRUMBLED
extern uint8_t timer[GRIDWIDTH][GRIDHEIGHT];    // crumble timer

// Used extent: columns 0 to MAPWIDTH - 1 and rows 0 to MAPHEIGHT - 1 are the level. Set by
// loadmap; STARTMAPWIDTH and GRIDHEIGHT until a map is loaded.
constexpr int STARTMAPWIDTH = 200;
extern int MAPWIDTH;
extern int MAPHEIGHT;

// Zero-fills the six grids, in the order map, height, front, blocked, state, timer.
void creategrids();

// The ball, in world units: x along the level, y up, z across it (larger nearer the viewer).
// (BALLSTARTX, BALLSTARTY, BALLSTARTZ) at rest at program load and at every resetlevel.
constexpr float BALLSTARTX = 200.0f;
constexpr float BALLSTARTY = 64.0f;
constexpr float BALLSTARTZ = 100.0f;
extern float ballx, bally, ballz;
// Velocity in world units per frame; one hundredth of that from pickorbs to updateball.
extern float ballxv, ballyv, ballzv;
// The ball's centre meets the floor below this height.
constexpr float FLOORY = 16.0f;
// 1 from a fall through a touched crumbling tile until resetlevel.
extern int falling;
// Orbs taken in this attempt; 0 at each resetlevel.
extern int orbs;

// The view's scroll along x (its left edge in world x): advanced by the world drawing each frame,
// moved by the editor; 0 at each resetlevel and after a death.
extern float mapx;

// World and stage of the level in the map file's path; both 1, never changed.
extern int world;
extern int stage;
