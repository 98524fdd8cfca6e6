// app.cpp -- the application stub's work, the standard streams, End, RuntimeError and standard
// error's silence.
#include "platform/app.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace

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
  return 0;
}

void End() {
  std::fflush(stdout);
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
  std::lock_guard<std::mutex> hold(StderrLock());
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
}

void RuntimeError(const std::string& message) {
  std::fflush(stdout);
  WriteError(message);
  // Let go before the exit handlers: one of them waits for the audio thread, which may be about
  // to silence standard error.
  std::exit(255);
}
