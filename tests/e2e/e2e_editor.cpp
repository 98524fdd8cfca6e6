// e2e_editor.cpp -- a test-only executable: the game's start-up on the SDL2 backend, then the
// level editor in place of the frame loop, so that an e2e test can drive the editor with real
// keys and a real pointer. The game's own executable never enters the editor.
#include "editor/leveleditor.h"
#include "platform/app.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/shell.h"

namespace {

int startandedit() {
  tiltball::startup();
  edit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  OpenStandardStreams();
  InstallSdlBackend();
  RunApplication(argc, argv, startandedit);
}
