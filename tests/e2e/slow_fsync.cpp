// slow_fsync.cpp -- preloaded into the game by the editor's end-to-end test: each fsync takes
// SLOW_FSYNC_MS milliseconds, as on a slow disk, and no signal cuts it short.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

long long NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  const char* ms = std::getenv("SLOW_FSYNC_MS");
  const long long until = NowMs() + (ms ? std::atoi(ms) : 0);
  // A sleep that a signal's handler interrupts is taken up again, as a disk's wait would not end.
  while (NowMs() < until) {
    const timespec step{0, 10 * 1000000L};
    nanosleep(&step, nullptr);
  }
  return real(fd);
}
