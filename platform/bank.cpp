// bank.cpp -- byte buffers and their files.
#include "platform/bank.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/app.h"
#include "platform/loaderror.h"

// Resize grows the empty vector, so every byte starts at zero; a size of zero or below gives an
// empty buffer.
std::shared_ptr<TBank> TBank::Create(int size) {
  auto bank = std::make_shared<TBank>();
  bank->Resize(size);
  return bank;
}

// Both values are widened to size_t before they are added, so a large offset plus length cannot
// overflow int. A negative offset is rejected before the cast. For example, with 4 bytes,
// PeekInt(1) needs 1 + 4 = 5 > 4, so it gives 0.
bool TBank::Inside(int offset, int length) const {
  return offset >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(length) <= bytes_.size();
}

int TBank::PeekByte(int offset) const {
  return Inside(offset, 1) ? bytes_[offset] : 0;
}

int TBank::PeekShort(int offset) const {
  if (!Inside(offset, 2)) return 0;
  // The byte at offset is the low byte. Both bytes are uint8_t promoted to int, so the result is
  // never negative: 0x34, 0x12 gives 0x1234.
  return bytes_[offset] | bytes_[offset + 1] << 8;
}

int TBank::PeekInt(int offset) const {
  if (!Inside(offset, 4)) return 0;
  // The value is built in uint32_t so that shifting a byte of 0x80 or more by 24 does not overflow
  // a signed int. The final cast makes a set top bit a negative result.
  uint32_t v = static_cast<uint32_t>(bytes_[offset]) |
               static_cast<uint32_t>(bytes_[offset + 1]) << 8 |
               static_cast<uint32_t>(bytes_[offset + 2]) << 16 |
               static_cast<uint32_t>(bytes_[offset + 3]) << 24;
  return static_cast<int>(v);
}

void TBank::PokeByte(int offset, int value) {
  if (Inside(offset, 1)) bytes_[offset] = static_cast<uint8_t>(value);
}

void TBank::PokeShort(int offset, int value) {
  if (!Inside(offset, 2)) return;
  bytes_[offset] = static_cast<uint8_t>(value);
  bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void TBank::PokeInt(int offset, int value) {
  if (!Inside(offset, 4)) return;
  uint32_t v = static_cast<uint32_t>(value);
  // Shifts of 0, 8, 16 and 24 take the bytes lowest first, matching PeekInt.
  for (int i = 0; i < 4; i++) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void TBank::Resize(int size) {
  // A negative size becomes 0 rather than a huge size_t.
  bytes_.resize(size > 0 ? static_cast<size_t>(size) : 0);
}

std::shared_ptr<TBank> LoadBank(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // Only a missing file is told apart; every other open failure gets the same message.
    SetLoadError(errno == ENOENT ? "file is missing" : "cannot be opened");
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  struct stat info;
  // The reserve is only a hint, taken for regular files whose size fits an int. The chunked loop
  // below reads to the end either way, so a file without a known size is still read whole.
  if (fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      info.st_size <= 0x7FFFFFFF) {
    bytes.reserve(static_cast<size_t>(info.st_size));
  }
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  // Size() returns int, so more than 0x7FFFFFFF bytes cannot be held and is reported as a read
  // failure.
  if (failed || bytes.size() > 0x7FFFFFFF) {
    SetLoadError("cannot be read");
    return nullptr;
  }
  auto bank = std::make_shared<TBank>();
  bank->bytes_ = std::move(bytes);
  return bank;
}

void ResizeBank(const std::shared_ptr<TBank>& bank, int size) {
  bank->Resize(size);
}

namespace {

// Loops over partial writes and retries writes interrupted by a signal. A zero-byte write or any
// other error gives false.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int SaveBank(const std::shared_ptr<TBank>& bank, const std::string& path) {
  // A file that is there but cannot be opened for writing (a folder, no permission) is not
  // replaced either. Opening it without truncating leaves it as it was.
  int existing = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (existing >= 0) {
    close(existing);
  } else if (errno != ENOENT) {
    return 0;
  }
  // The pid in the name keeps two processes from sharing a temporary file. Putting it next to path
  // keeps the rename within one folder.
  std::string temp = path + ".saving." + std::to_string(getpid());
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  // fsync runs before the rename, so the new name points at bytes already written out.
  bool ok = WriteAll(fd, bank->Data(), static_cast<size_t>(bank->Size())) && fsync(fd) == 0;
  // close comes first in the expression, so the descriptor is closed even when writing failed.
  ok = close(fd) == 0 && ok;
  // RuntimeError does not return, so the 1 below is reached only after a successful rename.
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    RuntimeError("Error writing to stream");
  }
  return 1;
}
