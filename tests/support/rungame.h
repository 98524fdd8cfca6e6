// rungame.h -- a game run in a death test's child: gamemain through the application stub, on a
// backend of the test's own, and the display it opens first; the deadline's signal held for
// children that test something else.
#pragma once

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <memory>

#include "platform/app.h"
#include "platform/backend.h"
#include "platform/display.h"

// Holds the deadline's signal (a realtime signal; SIGALRM only where no timer can be made, which
// is left free for a child's own alarm) in this thread and every thread made from it from now
// on, so that a child testing a clean way out never loses to the deadline on a busy machine: it
// stays pending, and the process ends its own way.
inline void HoldTheDeadline() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) sigaddset(&held, sig);
  pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

// Whether the child's deadline runs: only for the rows that test it.
enum class Deadline { Held, Runs };

// Installs a TestBackend and runs gamemain as the C entry would, where nothing catches what the
// game throws (a death test would); the process ends with its status.
template <class TestBackend>
[[noreturn]] void RunGameOn(int (*gamemain)(), Deadline deadline = Deadline::Held) noexcept {
  if (deadline == Deadline::Held) HoldTheDeadline();
  InstallBackend(std::make_unique<TestBackend>());
  char arg0[] = "tiltball";
  char* argv[] = {arg0, nullptr};
  RunApplication(1, argv, gamemain);
}

// The game's first display; a child that cannot open it ends with status 99.
inline void OpenDisplay() {
  if (!Graphics(1024, 768, 32, 60)) std::_Exit(99);
}
