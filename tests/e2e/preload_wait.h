// preload_wait.h -- what the libraries preloaded into the game to slow it down share: the wait, as
// many milliseconds as an environment variable says, taken up again when a signal's handler
// interrupts it, as a disk's or a driver's wait would not end; and the note of a call they saw.
#pragma once

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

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

// Appends call, a line, to the file SDL_CALLS names (nothing where it is not set).
inline void NoteCall(const char* call) {
  const char* path = std::getenv("SDL_CALLS");
  if (!path) return;
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (write(fd, call, std::strlen(call)) < 0 || write(fd, "\n", 1) < 0) {
  }
  close(fd);
}
