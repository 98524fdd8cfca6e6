// preload_wait.h -- the wait of the libraries preloaded into the game to slow it down: as many
// milliseconds as an environment variable says, taken up again when a signal's handler interrupts
// it, as a disk's or a driver's wait would not end.
#pragma once

#include <time.h>

#include <cstdlib>

inline long long PreloadNowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

// Waits the milliseconds the variable holds (none where it is not set).
inline void WaitAsAskedIn(const char* variable) {
  const char* ms = std::getenv(variable);
  const long long until = PreloadNowMs() + (ms ? std::atoi(ms) : 0);
  while (PreloadNowMs() < until) {
    const timespec step{0, 10 * 1000000L};
    nanosleep(&step, nullptr);
  }
}
