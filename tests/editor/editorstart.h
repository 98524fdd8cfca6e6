// editorstart.h -- the editor's state as the program loads it, taken before any test runs, so
// that every editor test starts from what the program starts from, not from values of its own.
#pragma once

#include "editor/autotile.h"
#include "editor/leveleditor.h"
#include "render/projection.h"

struct EditorStart {
  int mode, current_height, current_tile, t_unhit, current_autotile, autotiles;
  float world_pitch;
};

// Read during the static initialisation of the test program: the globals are constant-initialised
// and nothing has run yet that changes them.
inline const EditorStart kEditorAtLoad = {
    mode, current_height, current_tile, t_unhit, current_autotile, autotiles, world_pitch};

// Puts the editor's state back as the program loaded it.
inline void RestoreEditorStart() {
  mode = kEditorAtLoad.mode;
  current_height = kEditorAtLoad.current_height;
  current_tile = kEditorAtLoad.current_tile;
  t_unhit = kEditorAtLoad.t_unhit;
  current_autotile = kEditorAtLoad.current_autotile;
  autotiles = kEditorAtLoad.autotiles;
  world_pitch = kEditorAtLoad.world_pitch;
  save_failure.clear();
}
