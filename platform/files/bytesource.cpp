// bytesource.cpp -- bytes read a stretch at a time from memory or from an open file.
#include "platform/files/bytesource.h"

#include <algorithm>
#include <cstring>

#include "platform/loaderror.h"

size_t ByteSource::Read(long long offset, void* to, size_t n) {
  // An offset at or past the end gives 0 without failing, so reaching the end is never taken for a
  // failure.
  if (failed_ || offset < 0 || offset >= size_) return 0;
  // Clipped to what is left: with size 100, offset 90 and n 20, only 10 bytes are fetched.
  n = static_cast<size_t>(std::min<long long>(static_cast<long long>(n), size_ - offset));
  if (n == 0) return 0;
  std::string why;
  if (!Fetch(offset, static_cast<uint8_t*>(to), n, why)) {
    // A Fetch that gives no reason is reported as "cannot be read". Fail keeps only the first
    // reason.
    Fail(why.empty() ? "cannot be read" : why);
    return 0;
  }
  return n;
}

void ByteSource::Fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  why_ = why;
}

bool MemorySource::Fetch(long long offset, uint8_t* to, size_t n, std::string&) {
  // Read has already clipped offset + n to the size, so the copy stays inside bytes_.
  std::memcpy(to, bytes_ + offset, n);
  return true;
}

bool FileSource::Fetch(long long offset, uint8_t* to, size_t n, std::string& why) {
  while (n > 0) {
    const long long end = buffered_ + static_cast<long long>(buffer_.size());
    if (offset >= buffered_ && offset < end) {
      const size_t from = static_cast<size_t>(offset - buffered_);
      const size_t part = std::min(n, buffer_.size() - from);
      std::memcpy(to, buffer_.data() + from, part);
      to += part;
      offset += static_cast<long long>(part);
      n -= part;
      continue;
    }
    // A large read bypasses the buffer and leaves its contents in place for later small reads.
    if (n >= READAHEADBYTES) {
      if (!file_.Read(offset, to, n)) {
        why = LoadError();
        return false;
      }
      return true;
    }
    // The buffer refilled from offset on, as far as the file goes.
    const size_t fill = static_cast<size_t>(
        std::min<long long>(static_cast<long long>(READAHEADBYTES), Size() - offset));
    buffer_.resize(fill);
    buffered_ = offset;
    if (!file_.Read(offset, buffer_.data(), fill)) {
      // The buffer is emptied so stale bytes are never served under the new buffered_.
      buffer_.clear();
      why = LoadError();
      return false;
    }
  }
  return true;
}
