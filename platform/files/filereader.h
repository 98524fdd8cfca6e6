// filereader.h -- files opened for reading: only regular files, and nothing that can wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// A regular file open for reading. A FIFO, socket, device or folder at the path (or a link to
// one) is refused before it is read, and nothing here waits on one: the path is looked at before
// it is opened, opened without waiting (O_NONBLOCK) and looked at again once open.
class FileReader {
 public:
  // Opens path; null with LoadError() saying why: "file is missing", "not a regular file" or
  // "cannot be opened".
  static std::unique_ptr<FileReader> Open(const std::string& path);
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // The file's length in bytes when it was opened.
  long long Size() const { return size_; }

  // Reads size bytes from offset into to, a block at a time, taking a pending exit signal
  // between blocks (signals.h). False with LoadError() saying why when the bytes cannot all be
  // read: "cannot be read" ("interrupted" off the main thread).
  bool Read(long long offset, uint8_t* to, size_t size);

 private:
  FileReader(int fd, long long size) : fd_(fd), size_(size) {}
  int fd_;
  long long size_;
};
