// slow_disk.cpp -- preloaded into the game by the end-to-end tests, as a slow disk: each fsync
// takes SLOW_FSYNC_MS milliseconds, each write to a map file (a name ending in ".map")
// SLOW_WRITE_MS, and each read of a file whose name ends in SLOW_READ_FILE SLOW_READ_MS; no signal
// cuts any of them short.
#include <dlfcn.h>
#include <limits.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/preload_wait.h"

namespace {

// Whether the file open at fd has a name that ends in end (never for a null end).
bool NameEndsIn(int fd, const char* end) {
  if (!end || !*end) return false;
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  const size_t size = std::strlen(end);
  return n >= ssize_t(size) && std::memcmp(path + n - size, end, size) == 0;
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
  if (NameEndsIn(fd, ".map")) WaitAsAskedIn("SLOW_WRITE_MS");
  return real(fd, data, size);
}

// The game reads its files with pread.
extern "C" ssize_t pread(int fd, void* to, size_t size, off_t offset) {
  using Pread = ssize_t (*)(int, void*, size_t, off_t);
  static const Pread real = reinterpret_cast<Pread>(dlsym(RTLD_NEXT, "pread"));
  if (NameEndsIn(fd, std::getenv("SLOW_READ_FILE"))) WaitAsAskedIn("SLOW_READ_MS");
  return real(fd, to, size, offset);
}
