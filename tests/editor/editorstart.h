// editorstart.h -- the editor's state as the program loads it, taken before any test runs, so
// that every editor test starts from what the program starts from, not from values of its own.
#pragma once

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "render/projection.h"

struct EditorStart {
  int mode, current_height, current_tile, t_unhit, current_autotile, autotiles;
  float world_pitch;
};

// Read during the static initialisation of the test program: the globals are constant-initialised
// and nothing has run yet that changes them.
inline const EditorStart EDITORATLOAD = {
    mode, current_height, current_tile, t_unhit, current_autotile, autotiles, world_pitch};

// Puts the editor's state back as the program loaded it.
inline void RestoreEditorStart() {
  mode = EDITORATLOAD.mode;
  current_height = EDITORATLOAD.current_height;
  current_tile = EDITORATLOAD.current_tile;
  t_unhit = EDITORATLOAD.t_unhit;
  current_autotile = EDITORATLOAD.current_autotile;
  autotiles = EDITORATLOAD.autotiles;
  world_pitch = EDITORATLOAD.world_pitch;
  save_failure.clear();
}
