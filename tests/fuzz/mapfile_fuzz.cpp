// mapfile_fuzz.cpp -- any bytes as a map file: either a fault is named, or the level loads and
// its blocks write back to exactly the bytes they were read from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/files/bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  auto bank = TBank::Create(static_cast<int>(size));
  if (size) std::memcpy(bank->Data(), data, size);
  creategrids();
  if (!mapfault(bank).empty()) return 0;
  readmap(bank);
  if (MAPWIDTH > GRIDWIDTH || MAPHEIGHT > GRIDHEIGHT) std::abort();

  long long end = 1024 + mapblockbytes(MAPWIDTH, MAPHEIGHT);
  auto back = TBank::Create(static_cast<int>(end));
  back->PokeInt(0, MAPWIDTH);
  back->PokeInt(4, MAPHEIGHT);
  int offset = writetiles(back, 1024);
  offset = writeheights(back, offset);
  offset = writefronts(back, offset);
  offset = writeprops(back, offset);
  if (offset != end) std::abort();
  if (std::memcmp(back->Data(), data, 8) != 0) std::abort();
  if (std::memcmp(back->Data() + 1024, data + 1024, static_cast<size_t>(end - 1024)) != 0)
    std::abort();
  return 0;
}
