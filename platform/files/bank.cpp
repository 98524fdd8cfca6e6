// bank.cpp -- byte buffers and their files.
#include "platform/files/bank.h"

#include <string>

#include "platform/files/byteorder.h"
#include "platform/files/filereader.h"
#include "platform/files/filesave.h"
#include "platform/loaderror.h"

std::shared_ptr<TBank> TBank::Create(int size) {
  auto bank = std::make_shared<TBank>();
  bank->Resize(size);
  return bank;
}

bool TBank::Inside(int offset, int length) const {
  return offset >= 0 && static_cast<size_t>(offset) + static_cast<size_t>(length) <= bytes_.size();
}

int TBank::PeekByte(int offset) const {
  return Inside(offset, 1) ? bytes_[offset] : 0;
}

int TBank::PeekShort(int offset) const {
  if (!Inside(offset, 2)) return 0;
  return static_cast<int>(Le16(&bytes_[offset]));
}

int TBank::PeekInt(int offset) const {
  if (!Inside(offset, 4)) return 0;
  return static_cast<int>(Le32(&bytes_[offset]));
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
  for (int i = 0; i < 4; i++) bytes_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void TBank::Resize(int size) {
  bytes_.resize(size > 0 ? static_cast<size_t>(size) : 0);
}

std::shared_ptr<TBank> LoadBank(const std::string& path, long long limit) {
  std::unique_ptr<FileReader> file = FileReader::Open(path);
  if (!file) return nullptr;
  const long long size = file->Size();
  if (size > limit || size > MAXBANKBYTES) {
    SetLoadError("too large (" + std::to_string(size) + " bytes)");
    return nullptr;
  }
  auto bank = std::make_shared<TBank>();
  bank->bytes_.resize(static_cast<size_t>(size));
  if (!file->Read(0, bank->bytes_.data(), bank->bytes_.size())) return nullptr;
  return bank;
}

void ResizeBank(const std::shared_ptr<TBank>& bank, int size) {
  bank->Resize(size);
}

int SaveBank(const std::shared_ptr<TBank>& bank, const std::string& path) {
  return SaveFile(path, bank->Data(), static_cast<size_t>(bank->Size()));
}
