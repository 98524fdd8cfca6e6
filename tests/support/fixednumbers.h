// fixednumbers.h -- the game's fixed numbers written out for the tests, apart from the game's
// own constants: a test that sets up and checks with these fails when a constant of the game
// slips to another value.
#pragma once

namespace fixed {

// Floor tile values.
constexpr int CHANGETILE = 49;  // turns into fixed::CHANGEDTILE at the first ordinary bounce on it
constexpr int CHANGEDTILE = 50;
constexpr int CRUMBLETILE = 209;  // drawn with sheet cell 209 itself
constexpr int ORBTILE = 232;      // sheet cell 231 under the orb, 230 once it is taken

// Cell states.
constexpr int UNTOUCHED = 0;
constexpr int TOUCHED = 1;
constexpr int CRUMBLED = 2;

// Tile-sheet cells the drawing names.
constexpr int BALLCELL = 135;
constexpr int STRIPCELL = 136;  // the bottom bar's left edge
constexpr int ORBCELL = 137;    // the orb sprite
constexpr int SHADOWCELL = 151;
constexpr int TAKENORBCELL = 230;
constexpr int BLOCKEDCELL = 238;  // the editor's hatch over a blocked cell

// The z offset every drawing step adds.
constexpr int VIEWZOFF = -384;

// The drawing mode that makes the quad emitter's primitive a polygon.
constexpr int POLYGONMODE = 9999939;

// The editor's tool modes and the values its tools write.
constexpr int AUTOMODE = 0;
constexpr int MANUALMODE = 1;
constexpr int FRONTMODE = 2;
constexpr int BLOCKEDMODE = 3;
constexpr int DEFAULTFRONT = 2;
constexpr int ERASETILE = 131;

}  // namespace fixed
