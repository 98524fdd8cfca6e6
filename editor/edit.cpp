// edit.cpp -- the editor's loop: one pass per presented frame until E.
#include "editor/leveleditor.h"
#include "level/level.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/input.h"
#include "render/projection.h"

void editpass() {
  drawmapview();
  // Each held key acts on its own, every pass; neither value is limited.
  if (KeyDown(KEYDOWN)) world_pitch = world_pitch - 0.6f;
  if (KeyDown(KEYUP)) world_pitch = world_pitch + 0.6f;
  if (KeyDown(KEYLEFT)) mapx = mapx - 64.0f;
  if (KeyDown(KEYRIGHT)) mapx = mapx + 64.0f;
  // The pointer cell is found with this pass's scroll, the map having been drawn with the last.
  mouseinput();
}

int edit() {
  do {
    editpass();
    Flip(-1);
  } while (KeyHit(KEYE) == 0);
  resetlevel();
  return 0;
}
