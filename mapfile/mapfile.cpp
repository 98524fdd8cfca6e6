// mapfile.cpp -- map file path, reading and writing.
#include "mapfile/mapfile.h"

#include <string>

#include "level/cells.h"
#include "platform/app.h"
#include "platform/files/bank.h"
#include "platform/files/filereader.h"
#include "platform/loaderror.h"

namespace {

constexpr int HEADERBYTES = 1024;
constexpr int SAVEBUFFERBYTES = 1000000;

// Visits the cells of the used extent in file order: x outer, z inner, with W taken once and H
// at the start of each column. Cells outside the grid keep their place in the file but are
// neither read into nor written from a grid.
template <typename Visit>
int eachcell(int offset, int size, Visit visit) {
  int w = MAPWIDTH;
  for (int x = 0; x < w; x++) {
    int h = MAPHEIGHT;
    for (int z = 0; z < h; z++) {
      visit(x, z, offset, incell(x, z));
      offset += size;
    }
  }
  return offset;
}

template <typename Cell>
int readshorts(const std::shared_ptr<TBank>& bank, int offset,
               Cell (&grid)[GRIDWIDTH][GRIDHEIGHT]) {
  return eachcell(offset, 2, [&](int x, int z, int at, bool inside) {
    if (inside) grid[x][z] = static_cast<Cell>(bank->PeekShort(at) & 0xFFFF);
  });
}

template <typename Cell>
int readbytes(const std::shared_ptr<TBank>& bank, int offset, Cell (&grid)[GRIDWIDTH][GRIDHEIGHT]) {
  return eachcell(offset, 1, [&](int x, int z, int at, bool inside) {
    if (inside) grid[x][z] = static_cast<Cell>(bank->PeekByte(at) & 0xFF);
  });
}

template <typename Cell>
int writeshorts(const std::shared_ptr<TBank>& bank, int offset,
                const Cell (&grid)[GRIDWIDTH][GRIDHEIGHT]) {
  return eachcell(offset, 2, [&](int x, int z, int at, bool inside) {
    bank->PokeShort(at, inside ? grid[x][z] : 0);
  });
}

template <typename Cell>
int writebytes(const std::shared_ptr<TBank>& bank, int offset,
               const Cell (&grid)[GRIDWIDTH][GRIDHEIGHT]) {
  return eachcell(offset, 1, [&](int x, int z, int at, bool inside) {
    bank->PokeByte(at, inside ? grid[x][z] : 0);
  });
}

}  // namespace

std::string mappath() {
  return "maps/" + std::to_string(world) + "/map" + std::to_string(stage) + ".map";
}

long long mapblockbytes(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  return 6LL * w * h;
}

int readtiles(const std::shared_ptr<TBank>& bank, int offset) {
  return readshorts(bank, offset, map);
}
int readheights(const std::shared_ptr<TBank>& bank, int offset) {
  return readbytes(bank, offset, height);
}
int readfronts(const std::shared_ptr<TBank>& bank, int offset) {
  return readshorts(bank, offset, front);
}
int readprops(const std::shared_ptr<TBank>& bank, int offset) {
  return readbytes(bank, offset, blocked);
}

int writetiles(const std::shared_ptr<TBank>& bank, int offset) {
  return writeshorts(bank, offset, map);
}
int writeheights(const std::shared_ptr<TBank>& bank, int offset) {
  return writebytes(bank, offset, height);
}
int writefronts(const std::shared_ptr<TBank>& bank, int offset) {
  return writeshorts(bank, offset, front);
}
int writeprops(const std::shared_ptr<TBank>& bank, int offset) {
  return writebytes(bank, offset, blocked);
}

namespace {

// What keeps a file of size bytes whose header gives w x h from loading ("" when nothing does).
std::string extentfault(int w, int h, long long size) {
  if (w > GRIDWIDTH) return "width " + std::to_string(w) + " is above " + std::to_string(GRIDWIDTH);
  if (h > GRIDHEIGHT)
    return "height " + std::to_string(h) + " is above " + std::to_string(GRIDHEIGHT);
  long long needed = HEADERBYTES + mapblockbytes(w, h);
  if (size < needed) {
    return "too short: " + std::to_string(size) + " bytes, a " + std::to_string(w) + " x " +
           std::to_string(h) + " level needs " + std::to_string(needed);
  }
  return "";
}

std::string shortheader(long long size) {
  return "too short for the map header: " + std::to_string(size) + " bytes";
}

}  // namespace

std::string mapfault(const std::shared_ptr<TBank>& bank) {
  if (bank->Size() < 8) return shortheader(bank->Size());
  return extentfault(bank->PeekInt(0), bank->PeekInt(4), bank->Size());
}

void readmap(const std::shared_ptr<TBank>& bank) {
  MAPWIDTH = bank->PeekInt(0);
  MAPHEIGHT = bank->PeekInt(4);
  int offset = readtiles(bank, HEADERBYTES);
  offset = readheights(bank, offset);
  offset = readfronts(bank, offset);
  readprops(bank, offset);
}

void loadmap() {
  std::string path = mappath();
  std::unique_ptr<FileReader> file = FileReader::Open(path);
  if (!file) LoadFailed(path, LoadError());
  // The header first, then only as many bytes as its blocks take: whatever follows them is never
  // read, however long the file.
  if (file->Size() < 8) LoadFailed(path, shortheader(file->Size()));
  std::shared_ptr<TBank> header = TBank::Create(8);
  if (!file->Read(0, header->Data(), 8)) LoadFailed(path, LoadError());
  const int w = header->PeekInt(0), h = header->PeekInt(4);
  std::string fault = extentfault(w, h, file->Size());
  if (!fault.empty()) LoadFailed(path, fault);
  const long long used = HEADERBYTES + mapblockbytes(w, h);
  std::shared_ptr<TBank> bank = TBank::Create(static_cast<int>(used));
  if (!file->Read(0, bank->Data(), static_cast<size_t>(used))) LoadFailed(path, LoadError());
  readmap(bank);
}

std::string savemap() {
  std::shared_ptr<TBank> bank = TBank::Create(SAVEBUFFERBYTES);
  bank->PokeInt(0, MAPWIDTH);
  bank->PokeInt(4, MAPHEIGHT);
  int offset = writetiles(bank, HEADERBYTES);
  offset = writeheights(bank, offset);
  offset = writefronts(bank, offset);
  offset = writeprops(bank, offset);
  ResizeBank(bank, offset + 1);
  const int saved = SaveBank(bank, mappath());
  if (saved > 0) return "";
  // The level in memory outlives a failed save: the line is told and the caller goes on.
  const std::string failure = saved == 0 ? "Couldn't write the map!" : "Error writing to stream";
  WriteError(failure + "\n");
  return failure;
}
