// sdl_quiet.h -- silences standard error while SDL tries drivers that may fail noisily (video
// drivers without a server, ALSA without a sound card): the game reports its own faults in one
// line of its own.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "platform/app.h"

class QuietStderr {
 public:
  QuietStderr() : hold_(StderrLock()) {
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  std::lock_guard<std::mutex> hold_;
  int saved_ = -1;
};
