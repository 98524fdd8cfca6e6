// editorstate.cpp -- the editor's state, which lasts from one use of the editor to the next.
#include "editor/leveleditor.h"

int mode = AUTOMODE;
int current_height = 1;
int current_tile = 1;
int t_unhit = 0;
std::string save_failure;
