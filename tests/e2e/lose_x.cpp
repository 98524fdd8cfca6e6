// lose_x.cpp -- preloaded into the game by the lost display's end-to-end test: at the game's
// LOSE_X_AT-th write to its X server, the server (process LOSE_X_PID) is killed and gone before
// the write goes on, so that the connection is lost at a set point of the display's opening,
// whatever the machine's speed.
#include <dlfcn.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> writes{0};

bool ToXServer(int fd) {
  sockaddr_un peer{};
  socklen_t length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
      peer.sun_family != AF_UNIX)
    return false;
  const size_t path =
      length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
  return memmem(peer.sun_path, path, ".X11-unix/X", 11) != nullptr;
}

// Whether the process is gone: no more, or a zombie its parent has not yet waited for.
bool Gone(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
  FILE* file = std::fopen(path, "r");
  if (!file) return true;
  char stat[512] = "";
  const size_t n = std::fread(stat, 1, sizeof stat - 1, file);
  std::fclose(file);
  stat[n] = '\0';
  const char* state = std::strrchr(stat, ')');
  return !state || state[1] == '\0' || state[2] == 'Z';
}

void BeforeWrite(int fd) {
  const char* at = std::getenv("LOSE_X_AT");
  const char* server = std::getenv("LOSE_X_PID");
  if (!at || !server || !ToXServer(fd) || ++writes != std::atoi(at)) return;
  const pid_t pid = pid_t(std::atoi(server));
  if (pid <= 0 || kill(pid, SIGKILL) != 0) return;
  for (int tries = 0; tries < 5000 && !Gone(pid); tries++) {
    const timespec step{0, 1000000L};
    nanosleep(&step, nullptr);
  }
}

}  // namespace

extern "C" ssize_t writev(int fd, const iovec* parts, int count) {
  using Writev = ssize_t (*)(int, const iovec*, int);
  static const Writev real = reinterpret_cast<Writev>(dlsym(RTLD_NEXT, "writev"));
  BeforeWrite(fd);
  return real(fd, parts, count);
}

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags) {
  using Sendmsg = ssize_t (*)(int, const msghdr*, int);
  static const Sendmsg real = reinterpret_cast<Sendmsg>(dlsym(RTLD_NEXT, "sendmsg"));
  BeforeWrite(fd);
  return real(fd, message, flags);
}
