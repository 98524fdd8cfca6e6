// leveleditor.cpp -- the level editor's state.
#include "editor/leveleditor.h"

float world_pitch = -70.0f;
