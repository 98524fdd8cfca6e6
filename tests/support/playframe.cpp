// playframe.cpp -- a game frame, with the recorded drawing let go.
#include "tests/support/playframe.h"

#include "shell/frame.h"
#include "tests/support/recording_gl.h"

void playframe() {
  gameframe(LevelEnd::Skip);
  recgl::ClearCalls();
}
