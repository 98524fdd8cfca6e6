// sdl_main.cpp -- the game executable's C entry: the SDL2 backend, then the game's own main.
#include "platform/app.h"
#include "platform/sdl/sdl_backend.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
  // Before anything opens a descriptor.
  OpenStandardStreams();
  InstallSdlBackend();
  RunApplication(argc, argv, tiltball::main);
}
