// bank.h -- byte buffers: create, load, little-endian peek and poke, resize, save.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBank {
 public:
  // A new buffer of size bytes, all zero.
  static std::shared_ptr<TBank> Create(int size);

  int Size() const { return static_cast<int>(bytes_.size()); }
  const uint8_t* Data() const { return bytes_.data(); }
  uint8_t* Data() { return bytes_.data(); }

  // Little-endian reads at a byte offset; 8- and 16-bit reads are unsigned. A read that does
  // not lie wholly inside the buffer gives 0.
  int PeekByte(int offset) const;
  int PeekShort(int offset) const;
  int PeekInt(int offset) const;

  // Little-endian writes of value's low 8, 16 or 32 bits. A write that does not lie wholly
  // inside the buffer is dropped.
  void PokeByte(int offset, int value);
  void PokeShort(int offset, int value);
  void PokeInt(int offset, int value);

  // New size in bytes; the bytes below the smaller of the two sizes keep their values.
  void Resize(int size);

 private:
  friend std::shared_ptr<TBank> LoadBank(const std::string& path);
  bool Inside(int offset, int length) const;
  std::vector<uint8_t> bytes_;
};

// A new buffer holding every byte of the file; null when it cannot be opened or read.
std::shared_ptr<TBank> LoadBank(const std::string& path);

// ResizeBank(bank, size): bank->Resize(size).
void ResizeBank(const std::shared_ptr<TBank>& bank, int size);

// Writes the whole buffer to path, replacing the file atomically: the bytes go to a temporary
// file in the same folder, which is flushed and then renamed over path. Gives 1 on success and
// 0, writing nothing, when the file cannot be created or opened for writing (a missing folder,
// a folder or a read-only file at path, no permission). A write that fails after that ends the
// program with "Error writing to stream"; the earlier file is left as it was and the temporary
// file is removed.
int SaveBank(const std::shared_ptr<TBank>& bank, const std::string& path);
