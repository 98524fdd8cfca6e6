// leveleditor.h -- the level editor: a modal loop that shows the level flat from above, scrolls it
// with the arrow keys and paints the level grids with the mouse in four tool modes, with a tile
// page to pick tiles from and a key that saves the level. Nothing in the game calls edit.
//
// The map view puts cell [x, z] on the 64 x 64 square of display pixels from x * 64 - mapx to
// (x + 1) * 64 - mapx across and z * 64 to z * 64 + 64 down. The editor reads and writes map,
// height, front and blocked by cell index and moves mapx (level/level.h); world_pitch
// (render/projection.h) is changed by its Down and Up keys and by nothing else.
#pragma once

#include <string>

// Tool modes, as mode holds them and the status text names them.
constexpr int AUTOMODE = 0;     // "Auto": autotiled floors at the paint height
constexpr int MANUALMODE = 1;   // "Manual": current_tile at the paint height
constexpr int FRONTMODE = 2;    // "Front": current_tile as the cell's front face
constexpr int BLOCKEDMODE = 3;  // "Blocked": the blocked flag
constexpr int MODECOUNT = 4;

// The front face that painting gives a cell without one ("Auto": any front below 65).
constexpr int DEFAULTFRONT = 2;
// The map value the right button leaves in "Auto" and "Manual": outside both autotile sets,
// so fitting never rewrites it and never counts it as joined.
constexpr int ERASETILE = 131;
// The sheet cell laid over a blocked cell in "Blocked": a translucent hatch.
constexpr int BLOCKEDCELL = 238;
// Paint heights cycle 0, 1, 2.
constexpr int PAINTHEIGHTS = 3;

// The editor's state. Set at program load and never reset: each use of the editor finds them
// as the last one left them.
extern int mode;                  // the tool mode; AUTOMODE at program load
extern int current_height;        // the paint height, 0 to 2; 1 at program load
extern int current_tile;          // the tile value for "Manual" and "Front", 1 to 240; 1 at load
extern int t_unhit;               // 1 once T was seen released since the tile page last opened or
                                  // closed; 0 at program load
extern std::string save_failure;  // the line of the last save when it failed, shown until a
                                  // save succeeds; empty at program load

// The editor: passes until E is pressed, each presented with Flip(-1) and followed by the E
// test, so the pass in which E is found runs whole; then resetlevel. Gives 0.
int edit();

// One editor pass without its presentation: the map view (with the blocked overlay in
// "Blocked"), Down, Up, Left and Right held, and mouseinput.
void editpass();

// The map view: clears with the clear colour in force, sets the view and the editor's clear
// colour, depth and blending, and draws the level's columns 0 to MAPWIDTH - 1, all 12 rows:
// each cell's tile, then in "Blocked" the hatch over each cell whose blocked value is 1.
void drawmapview();

// The editor's input step, once per pass: Space, left Control and left Shift cycle the paint
// height, the mode and the autotile set (several presses between passes count once); 0 saves
// the level (a save that fails keeps its line in save_failure and the editor goes on with every
// edit; the next 0 tries again); a fresh press of T runs the tile page; then the four status
// lines, a fifth below "Save: [0]" with save_failure while it is not empty, and the tool of the
// mode on the pointer cell (clamped to the level's columns and the grid's rows, x shifted by
// mapx). Gives 0.
int mouseinput();

// The tools, on cell [x, z]: each asks the left button, acts, then asks the right button and
// acts, so both can act in one pass. A cell outside the grid is left alone.
//   mode       left button                                   right button
//   "Auto"     map = first tile of the set, height = paint  map = ERASETILE, height 0,
//              height, evaluate; front below 65: front =    blocked 0, evaluate
//              DEFAULTFRONT, dofronts
//   "Manual"   height = paint height, map = current_tile;   map = ERASETILE, height 0,
//              front 0: front = DEFAULTFRONT                blocked 0
//   "Front"    front = current_tile                          map 0, height 0
//   "Blocked"  blocked = 1                                   blocked 0, map 0, height 0
void autotool(int x, int z);
// The "Auto" tool's left-button steps on cell [x, z] (nothing outside the grid): the first tile
// of current_autotile's set at current_height, evaluate, and below 65 the default front and
// dofronts. The level tool paints with it too.
void autopaint(int x, int z);
void manualtool(int x, int z);
void fronttool(int x, int z);
void blockedtool(int x, int z);

// The tile page: the 256 sheet cells as a 16 x 16 grid in a view of 1280 x 960 units (row 15
// lies below it), the selected cell tinted orange, the hovered one yellow; the left button picks
// the hovered cell into current_tile. Turns lighting off, shows the pointer and clears t_unhit,
// then runs passes, each presented with Flip(-1), until T is found held after it was found
// released. Returns with t_unhit 1.
void tilepage();

// One tile-page pass without its presentation or its leaving test.
void tilepagepass();
