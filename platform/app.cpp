// app.cpp -- the application stub's work, End and RuntimeError.
#include "platform/app.h"

#include <unistd.h>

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

int RunApplication(int argc, char** argv, int (*gamemain)()) {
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

void RuntimeError(const std::string& message) {
  {
    std::lock_guard<std::mutex> hold(StderrLock());
    std::fflush(stdout);
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fflush(stderr);
  }
  // Let go before the exit handlers: one of them waits for the audio thread, which may be about
  // to silence standard error.
  std::exit(255);
}
