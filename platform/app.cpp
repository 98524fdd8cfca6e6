// app.cpp -- the application stub's work, the standard streams, End, RuntimeError and standard
// error's silence.
#include "platform/app.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/signals.h"

namespace {

// The folder holding the running executable.
std::string ExecutableFolder(const char* argv0) {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return exe.substr(0, slash);
}

// How long a line waits for a standard error that takes nothing (a pipe nobody reads, a terminal
// held with ^S) before it is dropped, and the step in which the wait looks for a signal.
constexpr int STDERRWAITMS = 5000;
constexpr int STDERRSTEPMS = 5;

}  // namespace

bool WriteStderr(const char* at, size_t left, int waitms) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitms);
  bool waiting = false;
  while (left > 0) {
    // A signal is only let in while the line waits: one that can be written is.
    if (waiting && OnMainThread() && PendingSignal() != 0) return false;
    pollfd room{STDERR_FILENO, POLLOUT, 0};
    const int ready = poll(&room, 1, waiting ? STDERRSTEPMS : 0);
    if (ready < 0 && errno != EINTR) return true;
    waiting = ready <= 0;
    if (waiting) {
      if (std::chrono::steady_clock::now() >= give_up) return true;
      continue;
    }
    if ((room.revents & POLLOUT) == 0) return true;  // closed or failing: the line is dropped
    // No more than a pipe takes whole once it shows room, so that the write does not block.
    const ssize_t n = write(STDERR_FILENO, at, std::min(left, size_t(PIPE_BUF)));
    if (n < 0 && errno != EINTR && errno != EAGAIN) return true;
    if (n > 0) {
      at += n;
      left -= size_t(n);
    }
  }
  return true;
}

void OpenStandardStreams() {
  // In order, so that the lowest free descriptor, which open takes, is the one closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

int RunApplication(int argc, char** argv, int (*gamemain)()) {
  OpenStandardStreams();
  HandleSignals();
  std::string folder = ExecutableFolder(argc > 0 ? argv[0] : "");
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "tiltball: cannot enter the game's folder %s\n", folder.c_str());
    return 255;
  }
  gamemain();
  ExitStarts();
  return 0;
}

void End() {
  std::fflush(stdout);
  ExitStarts();
  std::exit(0);
}

std::mutex& StderrLock() {
  static std::mutex lock;
  return lock;
}

QuietStderr::QuietStderr() : hold_(StderrLock()) {
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  close(saved_);
}

void WriteError(const std::string& message) {
  bool written;
  {
    // Another thread may hold standard error for as long as an audio driver search takes
    // (QuietStderr): the lock is waited for in steps, so that the main thread still takes a signal.
    std::unique_lock<std::mutex> hold(StderrLock(), std::defer_lock);
    while (!hold.try_lock()) {
      if (OnMainThread() && PendingSignal() != 0) TakeSignal();
      std::this_thread::sleep_for(std::chrono::milliseconds(STDERRSTEPMS));
    }
    std::fflush(stderr);
    written = WriteStderr(message.data(), message.size(), STDERRWAITMS);
  }
  // A signal that came while the line waited is taken with standard error let go.
  if (!written) TakeSignal();
}

void RuntimeError(const std::string& message) {
  std::fflush(stdout);
  WriteError(message);
  // Let go before the exit handlers: one of them waits for the audio thread, which may be about
  // to silence standard error.
  ExitStarts();
  std::exit(255);
}
