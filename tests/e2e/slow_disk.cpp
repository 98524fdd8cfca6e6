// slow_disk.cpp -- preloaded into the game by the editor's end-to-end test, as a slow disk: each
// fsync takes SLOW_FSYNC_MS milliseconds, and each write to a map file (a name ending in ".map")
// SLOW_WRITE_MS; no signal cuts either short.
#include <dlfcn.h>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "tests/e2e/preload_wait.h"

namespace {

bool ToMapFile(int fd) {
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  return n > 4 && std::memcmp(path + n - 4, ".map", 4) == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
  using Fsync = int (*)(int);
  static const Fsync real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
  WaitAsAskedIn("SLOW_FSYNC_MS");
  return real(fd);
}

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
  if (ToMapFile(fd)) WaitAsAskedIn("SLOW_WRITE_MS");
  return real(fd, data, size);
}
