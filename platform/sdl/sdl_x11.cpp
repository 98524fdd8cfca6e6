// sdl_x11.cpp -- the end of the game when its X display goes away.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/backend.h"

namespace {

// Standard error, waited for a little: the sound output's opening thread may be trying drivers
// with it silenced. Never let go: the process ends with it held.
void HoldStderr() {
  for (int tries = 0; tries < 50; tries++) {
    if (StderrLock().try_lock()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Called by Xlib inside the call that found the connection gone, with the display locked. It
// must not return (Xlib would call exit), nor run anything that asks the display for more.
int OnConnectionLost(Display* display) {
  EndAtOnceOnSignal();
  // Another thread that finds the connection gone too waits for the first to end the process.
  static std::atomic<bool> entered{false};
  if (entered.exchange(true)) {
    for (;;) pause();
  }
  HoldStderr();
  const char* name = display ? DisplayString(display) : nullptr;
  char line[512];
  const int length = std::snprintf(line, sizeof line, "Lost the connection to the X display %s\n",
                                   name && *name ? name : "(unnamed)");
  const char* at = line;
  size_t left = length > 0 ? std::min(size_t(length), sizeof line - 1) : 0;
  while (left > 0) {
    const ssize_t n = write(STDERR_FILENO, at, left);
    if (n <= 0) break;  // a closed or refusing standard error: the line is dropped
    at += n;
    left -= size_t(n);
  }
  _exit(255);
}

}  // namespace

void SdlWatchX11Connection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnConnectionLost);
}
