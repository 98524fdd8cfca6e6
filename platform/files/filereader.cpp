// filereader.cpp -- regular files opened and read without waiting on anything else.
#include "platform/files/filereader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/loaderror.h"
#include "platform/signals.h"

namespace {

constexpr size_t BLOCKBYTES = size_t(1) << 20;

}  // namespace

std::unique_ptr<FileReader> FileReader::Open(const std::string& path) {
  // Looked at first, so that nothing but a regular file is ever opened: opening a device or a
  // FIFO can wait, or act on the device.
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    SetLoadError(errno == ENOENT || errno == ENOTDIR ? "file is missing" : "cannot be opened");
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    SetLoadError("not a regular file");
    return nullptr;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    SetLoadError(errno == ENOENT ? "file is missing" : "cannot be opened");
    return nullptr;
  }
  // The path may have changed in between: what was opened is what counts.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    SetLoadError("not a regular file");
    return nullptr;
  }
  return std::unique_ptr<FileReader>(new FileReader(fd, static_cast<long long>(info.st_size)));
}

FileReader::~FileReader() {
  close(fd_);
}

bool FileReader::Read(long long offset, uint8_t* to, size_t size) {
  while (size > 0) {
    if (WayOutStops()) {
      SetLoadError("interrupted");
      return false;
    }
    const size_t want = std::min(size, BLOCKBYTES);
    const ssize_t n = pread(fd_, to, want, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetLoadError("cannot be read");
      return false;
    }
    to += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}
