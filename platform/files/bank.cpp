// bank.cpp -- byte buffers and their files.
#include "platform/files/bank.h"

#include <algorithm>
#include <string>

#include "platform/files/byteorder.h"
#include "platform/files/filereader.h"
#include "platform/files/filesave.h"
#include "platform/loaderror.h"

namespace {

// Bounds how far the buffer runs ahead of the bytes actually read: a 2.5 MiB file is read as 1
// MiB, 1 MiB, then 0.5 MiB.
constexpr long long STEPBYTES = 1LL << 20;  // bytes read into the buffer at a time

}  // namespace

std::shared_ptr<TBank> TBank::Create(int size) {
  auto bank = std::make_shared<TBank>();
  bank->Resize(size);
  return bank;
}

bool TBank::Inside(int offset, int length) const {
  // The negative offset is refused first, because casting it to size_t would wrap. The sum is
  // taken in size_t so it cannot overflow int: in a 10-byte buffer, offset 6 with length 4 reaches
  // 10 and passes, while offset 7 reaches 11 and is refused.
  return offset >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(length) <= bytes_.size();
}

int TBank::PeekByte(int offset) const {
  return Inside(offset, 1) ? bytes_[offset] : 0;
}

int TBank::PeekShort(int offset) const {
  if (!Inside(offset, 2)) return 0;
  // Le16 is unsigned, so bytes FF FF read as 65535, not -1.
  return static_cast<int>(Le16(&bytes_[offset]));
}

int TBank::PeekInt(int offset) const {
  if (!Inside(offset, 4)) return 0;
  // Only this read narrows a full 32-bit value to int, so it is the one that can come out
  // negative.
  return static_cast<int>(Le32(&bytes_[offset]));
}

void TBank::PokeByte(int offset, int value) {
  if (Inside(offset, 1)) bytes_[offset] = static_cast<uint8_t>(value);
}

void TBank::PokeShort(int offset, int value) {
  if (!Inside(offset, 2)) return;
  // The low byte goes first: 0x1234 is stored as 34 then 12.
  bytes_[offset] = static_cast<uint8_t>(value);
  bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void TBank::PokeInt(int offset, int value) {
  if (!Inside(offset, 4)) return;
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; i++) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void TBank::Resize(int size) {
  // A negative size empties the buffer. Growing it zero-fills the new bytes.
  bytes_.resize(size > 0 ? static_cast<size_t>(size) : 0);
}

std::shared_ptr<TBank> LoadBank(const std::string& path, long long limit) {
  return OutOfMemoryFails([&]() -> std::shared_ptr<TBank> {
    std::unique_ptr<FileReader> file = FileReader::Open(path);
    if (!file) return nullptr;
    const long long size = file->Size();
    // Checked against the size known at open, before any memory is taken. The limit lets a caller
    // set a bound lower than MAXBANKBYTES.
    if (size > limit || size > MAXBANKBYTES) {
      SetLoadError("too large (" + std::to_string(size) + " bytes)");
      return nullptr;
    }
    // The buffer grows a block at a time as the file is read, so that a read given up (an exit
    // signal, a failed read) has never filled more than a block ahead of what was read.
    auto bank = std::make_shared<TBank>();
    std::vector<uint8_t>& bytes = bank->bytes_;
    // Reserving once means the resizes below never reallocate or move bytes already read.
    bytes.reserve(static_cast<size_t>(size));
    while (static_cast<long long>(bytes.size()) < size) {
      const size_t at = bytes.size();
      const size_t step =
          static_cast<size_t>(std::min(STEPBYTES, size - static_cast<long long>(at)));
      bytes.resize(at + step);
      // On a failed read the partly filled bank is dropped with its shared_ptr, and
      // FileReader::Read has already set LoadError.
      if (!file->Read(static_cast<long long>(at), bytes.data() + at, step)) return nullptr;
    }
    // An empty file skips the loop and gives an empty bank, not null.
    return bank;
  });
}

void ResizeBank(const std::shared_ptr<TBank>& bank, int size) {
  bank->Resize(size);
}

int SaveBank(const std::shared_ptr<TBank>& bank, const std::string& path) {
  // Size() fits in int here, since a bank never grows past MAXBANKBYTES.
  return SaveFile(path, bank->Data(), static_cast<size_t>(bank->Size()));
}
