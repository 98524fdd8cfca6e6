// stderr.cpp -- the game's lines on a copy of standard error that the drivers' silence leaves
// alone, the silence itself, and the last line of a process that ends at once.
#include "platform/stderr.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

#include "platform/signals.h"

namespace {

// The copy of standard error and the process that made it (a forked child makes one of its own
// from its own standard error), and how many silences are alive. Guarded by quiet_lock, which is
// held only while they change: never while a driver is tried, nor while a line waits.
std::mutex quiet_lock;
int copy_fd = -1;
pid_t copy_pid = 0;
int silences = 0;

// The copy, made from descriptor 2 as it is now unless this process has one (a forked child
// lets go of its parent's). Under quiet_lock.
int Copy() {
  if (copy_pid != getpid()) {
    if (copy_fd >= 0) close(copy_fd);
    copy_fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    copy_pid = getpid();
    silences = 0;
  }
  return copy_fd;
}

constexpr int STEPMS = 5;  // how often a waiting line looks for room and for the way out

}  // namespace

QuietStderr::QuietStderr() {
  std::lock_guard<std::mutex> hold(quiet_lock);
  const int null = Copy() < 0 || silences > 0 ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  if (copy_fd < 0) return;
  silenced_ = copy_pid;
  silences++;
}

QuietStderr::~QuietStderr() {
  std::lock_guard<std::mutex> hold(quiet_lock);
  // Only in the process that silenced it: a forked child counts its own from none.
  if (silenced_ == getpid() && --silences == 0) dup2(copy_fd, STDERR_FILENO);
}

bool WriteStderr(const char* at, size_t left, int waitms) {
  int fd;
  {
    std::lock_guard<std::mutex> hold(quiet_lock);
    fd = Copy() >= 0 ? copy_fd : STDERR_FILENO;
  }
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitms);
  const bool begun = ExitBegun();
  bool waiting = false;
  while (left > 0) {
    // The way out is only let in while the line waits: a line that can be written is.
    if (waiting && !begun && ExitBegun()) return false;
    pollfd room{fd, POLLOUT, 0};
    const int ready = poll(&room, 1, waiting ? STEPMS : 0);
    if (ready < 0 && errno != EINTR) break;
    waiting = ready <= 0;
    if (waiting) {
      if (std::chrono::steady_clock::now() >= give_up) break;
      continue;
    }
    if ((room.revents & POLLOUT) == 0) break;  // closed or failing: the line is dropped
    // No more than a pipe takes whole once it shows room, so that the write does not block.
    const ssize_t n = write(fd, at, std::min(left, size_t(PIPE_BUF)));
    if (n < 0 && errno != EINTR && errno != EAGAIN) break;
    if (n > 0) {
      at += n;
      left -= size_t(n);
    }
  }
  return true;
}

void EndWithLine(const char* line, size_t size) {
  BeginExit(255);
  WriteStderr(line, size, LASTLINEMS);
  EndAtOnce();
}
