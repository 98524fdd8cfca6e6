// bytesource.h -- bytes a decoder reads a stretch at a time: from memory, or from an open file
// through a small read-ahead, never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/filereader.h"

// A run of Size() bytes read at any offset. A read that fails is remembered: the source then
// gives nothing more, and Why() says what failed, so that a decoder's caller can tell a failed
// read from the end of the bytes.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  long long Size() const { return size_; }

  // Copies up to n bytes from offset on (never past Size()) into to; gives how many. Fewer only at
  // the end, or once a read has failed (then 0).
  size_t Read(long long offset, void* to, size_t n);

  // True once a read has failed, or Fail was called; Why() then says why ("cannot be read",
  // "interrupted", ...). The first reason is kept.
  bool Failed() const { return failed_; }
  const std::string& Why() const { return why_; }
  void Fail(const std::string& why);

 protected:
  explicit ByteSource(long long size) : size_(size < 0 ? 0 : size) {}
  // Fills to with the n bytes at offset, which lie wholly inside; false with why set when they
  // cannot all be had.
  virtual bool Fetch(long long offset, uint8_t* to, size_t n, std::string& why) = 0;

 private:
  long long size_;
  bool failed_ = false;
  std::string why_;
};

// Bytes already in memory, which outlive the source.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* bytes, size_t size)
      : ByteSource(static_cast<long long>(size)), bytes_(bytes) {}

 protected:
  bool Fetch(long long offset, uint8_t* to, size_t n, std::string& why) override;

 private:
  const uint8_t* bytes_;
};

constexpr size_t READAHEADBYTES = size_t(64) << 10;

// An open file, as long as it was when opened, read through a buffer of READAHEADBYTES: decoders
// that read headers a few bytes at a time cost one read of the file per buffer, and reads of a
// buffer or more go straight from the file. Each read of the file takes a pending exit signal
// first (FileReader::Read); a file cut short by someone else while it is read fails with "cannot
// be read". The file outlives the source. The buffer is taken whole at the start, so that no read,
// which a decoder's C callback makes, allocates.
class FileSource : public ByteSource {
 public:
  explicit FileSource(FileReader& file) : ByteSource(file.Size()), file_(file) {
    buffer_.reserve(READAHEADBYTES);
  }

 protected:
  bool Fetch(long long offset, uint8_t* to, size_t n, std::string& why) override;

 private:
  FileReader& file_;
  std::vector<uint8_t> buffer_;  // the bytes from buffered_ on
  long long buffered_ = 0;
};

// A position in a source, for the decoders' stream callbacks: in the whole source, or in its
// first size bytes.
class SourceStream {
 public:
  explicit SourceStream(ByteSource& source) : source_(source), size_(source.Size()) {}
  SourceStream(ByteSource& source, long long size)
      : source_(source),
        size_(size < 0               ? 0
              : size < source.Size() ? size
                                     : source.Size()) {}

  ByteSource& Source() { return source_; }
  long long Size() const { return size_; }
  long long Tell() const { return pos_; }

  // Reads up to n bytes from the position on and moves past them; gives how many (0 at the end,
  // and once a read has failed).
  size_t Read(void* to, size_t n) {
    if (static_cast<long long>(n) > size_ - pos_) n = static_cast<size_t>(size_ - pos_);
    const size_t got = source_.Read(pos_, to, n);
    pos_ += static_cast<long long>(got);
    return got;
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
        base = pos_;
        break;
      case SEEK_END:
        base = size_;
        break;
      default:
        return false;
    }
    if (offset < -base || offset > size_ - base) return false;
    pos_ = base + offset;
    return true;
  }

 private:
  ByteSource& source_;
  long long size_;
  long long pos_ = 0;
};
