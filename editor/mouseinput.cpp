// mouseinput.cpp -- the editor's input step: its keys, the status text, the pointer cell and the
// tool of the mode.
#include <string>

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/input.h"
#include "platform/text/gltext.h"

namespace {

const char* const MODENAMES[MODECOUNT] = {"Auto", "Manual", "Front", "Blocked"};

void statustext() {
  const std::string name = mode >= 0 && mode < MODECOUNT ? MODENAMES[mode] : "";
  GLDrawText("Height:   [SPACE] " + std::to_string(current_height), 40, 40);
  GLDrawText("Mode:     [CTRL]  " + name, 40, 60);
  if (mode == AUTOMODE)
    GLDrawText("Autotile: [SHIFT] " + std::to_string(current_autotile), 320, 40);
  else
    GLDrawText("Tilepage: [T]", 320, 40);
  GLDrawText("Save: [0]", 320, 60);
  if (!save_failure.empty()) GLDrawText(save_failure, 320, 80);
}

// The column under the pointer, x shifted by the scroll, both limits applied before the
// truncation: 0 to MAPWIDTH - 1 (0 when MAPWIDTH is 0).
int pointercolumn() {
  double column = (double(MouseX()) + double(mapx)) / double(CELLSIZE);
  if (column > double(MAPWIDTH - 1)) column = double(MAPWIDTH - 1);
  if (column < 0.0) column = 0.0;
  return int(column);
}

// The row under the pointer, 0 to 11 whatever MAPHEIGHT is; rows do not scroll.
int pointerrow() {
  int row = MouseY() / CELLSIZE;
  if (row > GRIDHEIGHT - 1) row = GRIDHEIGHT - 1;
  if (row < 0) row = 0;
  return row;
}

}  // namespace

int mouseinput() {
  if (KeyHit(KEYSPACE)) current_height = (current_height + 1) % PAINTHEIGHTS;
  if (KeyHit(KEYLCONTROL)) mode = (mode + 1) % MODECOUNT;
  if (KeyHit(KEYLSHIFT)) current_autotile = (current_autotile + 1) % autotiles;
  // Saves the grids as they stand before this pass's painting. A failed save loses nothing: the
  // editor shows it and goes on, and the next press tries again.
  if (KeyHit(KEY0)) save_failure = savemap();

  // T opens the tile page only once it has been seen released; the T that closes the page is
  // still held when it returns, and must be released before it opens the page again.
  if (!KeyDown(KEYT)) t_unhit = 1;
  if (KeyDown(KEYT) && t_unhit) {
    tilepage();
    t_unhit = 0;
  }

  statustext();

  const int x = pointercolumn();
  const int z = pointerrow();
  switch (mode) {
    case AUTOMODE:
      autotool(x, z);
      break;
    case MANUALMODE:
      manualtool(x, z);
      break;
    case FRONTMODE:
      fronttool(x, z);
      break;
    case BLOCKEDMODE:
      blockedtool(x, z);
      break;
    default:
      break;
  }
  return 0;
}
