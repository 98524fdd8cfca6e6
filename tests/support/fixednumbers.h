// fixednumbers.h -- the game's fixed numbers written out for the tests, apart from the game's
// own constants: a test that sets up and checks with these fails when a constant of the game
// slips to another value.
#pragma once

// Floor tile values.
constexpr int kChangingTile = 49;  // turns into kChangedTile at the first ordinary bounce on it
constexpr int kChangedTile = 50;
constexpr int kCrumblingTile = 209;  // drawn with sheet cell 209 itself
constexpr int kOrbTile = 232;        // sheet cell 231 under the orb, 230 once it is taken

// Cell states.
constexpr int kUntouched = 0;
constexpr int kTouched = 1;
constexpr int kCrumbled = 2;

// Tile-sheet cells the drawing names.
constexpr int kBallCell = 135;
constexpr int kStripCell = 136;  // the bottom bar's left edge
constexpr int kOrbCell = 137;    // the orb sprite
constexpr int kShadowCell = 151;
constexpr int kTakenOrbCell = 230;
constexpr int kBlockedCell = 238;  // the editor's hatch over a blocked cell

// The z offset every drawing step adds.
constexpr int kViewZOffset = -384;

// The drawing mode that makes the quad emitter's primitive a polygon.
constexpr int kPolygonMode = 9999939;

// The editor's tool modes and the values its tools write.
constexpr int kAutoMode = 0;
constexpr int kManualMode = 1;
constexpr int kFrontMode = 2;
constexpr int kBlockedMode = 3;
constexpr int kDefaultFront = 2;
constexpr int kEraseTile = 131;
