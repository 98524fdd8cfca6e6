// memorystream.h -- a file held in memory, read as a stream, for libpng's stream callback (the
// sound decoders read through bytesource.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

class MemoryStream {
 public:
  MemoryStream(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}

  size_t Size() const { return size_; }
  size_t Tell() const { return pos_; }
  size_t Left() const { return size_ - pos_; }

  // Copies up to n bytes from the position on into to; gives how many (0 at the end).
  size_t Read(void* to, size_t n) {
    if (n > Left()) n = Left();
    if (n > 0) std::memcpy(to, bytes_ + pos_, n);
    pos_ += n;
    return n;
  }

  // Moves to offset from whence (SEEK_SET, SEEK_CUR or SEEK_END). False, and the position kept,
  // for a place outside the bytes or another whence.
  bool Seek(long long offset, int whence) {
    long long base;
    switch (whence) {
      case SEEK_SET:
        base = 0;
        break;
      case SEEK_CUR:
        base = static_cast<long long>(pos_);
        break;
      case SEEK_END:
        base = static_cast<long long>(size_);
        break;
      default:
        return false;
    }
    if (offset < -base || offset > static_cast<long long>(size_) - base) return false;
    pos_ = static_cast<size_t>(base + offset);
    return true;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t pos_ = 0;
};
