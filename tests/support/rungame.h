// rungame.h -- a game run in a death test's child: gamemain through the application stub, on a
// backend of the test's own, and the display it opens first.
#pragma once

#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/display.h"

// Installs a TestBackend and runs gamemain as the C entry would; the process ends with its status.
template <class TestBackend>
[[noreturn]] void RunGameOn(int (*gamemain)()) {
  InstallBackend(std::make_unique<TestBackend>());
  char arg0[] = "tiltball";
  char* argv[] = {arg0, nullptr};
  RunApplication(1, argv, gamemain);
}

// The game's first display; a child that cannot open it ends with status 99.
inline void OpenDisplay() {
  if (!Graphics(1024, 768, 32, 60)) std::_Exit(99);
}
