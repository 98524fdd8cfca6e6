// bank.h -- byte buffers: create, load, little-endian peek and poke, resize, save.
#pragma once

#include <climits>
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
  friend std::shared_ptr<TBank> LoadBank(const std::string& path, long long limit);
  bool Inside(int offset, int length) const;
  std::vector<uint8_t> bytes_;
};

// The largest buffer a bank holds.
constexpr long long MAXBANKBYTES = INT_MAX;

// A new buffer holding every byte of the regular file at path. Null, with LoadError() saying why,
// when it is missing, is not a regular file (a FIFO, socket, device or folder, or a link to one:
// refused before anything is read), cannot be read, or holds more than limit bytes: "too large
// (N bytes)", known from its size before anything is read. The buffer grows a block at a time as
// the file is read, and a pending exit signal is taken between blocks (signals.h): a load given
// up has filled no more than a block past what it read. Memory that runs out fails it too
// (OUTOFMEMORY).
std::shared_ptr<TBank> LoadBank(const std::string& path, long long limit = MAXBANKBYTES);

// ResizeBank(bank, size): bank->Resize(size).
void ResizeBank(const std::shared_ptr<TBank>& bank, int size);

// Writes the whole buffer to path as SaveFile (filesave.h) does; gives what it gives.
int SaveBank(const std::shared_ptr<TBank>& bank, const std::string& path);
