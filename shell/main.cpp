// main.cpp -- the game's entry: start-up, then the frame loop.
#include "shell/shell.h"

#include "platform/input.h"
#include "shell/frame.h"

namespace {

// Set by the first entry of main; never cleared.
int started = 0;

}  // namespace

int tiltball::main() {
  if (started) return 0;
  started = 1;
  startup();
  playloop();
  return 0;
}

void tiltball::playloop() {
  while (KeyHit(KEYESCAPE) == 0) gameframe();
}
