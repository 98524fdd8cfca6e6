// game_folder.h -- a game folder made on the spot for tests: the three pictures, a tile sheet,
// the sounds and a flat level, in a temporary folder that is the working directory meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "tests/support/tempdir.h"

// The colours of the fixture's pictures (each a small solid picture).
constexpr uint32_t INTROCOLOUR = 0xC02020;
constexpr uint32_t INTRO2COLOUR = 0x20C020;
constexpr uint32_t ENDINGCOLOUR = 0x2020C0;

// The bytes of a map file of width x height cells, every floor tile `tile`, every height 0,
// front and blocked flag 0.
std::string FlatMapFile(int width, int height, uint16_t tile);

// Writes "Graphics/intro.png", "Graphics/intro2.png" and "Graphics/ending.png" under folder.
void WritePictures(const std::string& folder);

class GameFolder {
 public:
  // Everything the game loads at start-up; the level is `mapwidth` columns of 12 rows of tile
  // value 1 (sheet cell 0).
  explicit GameFolder(int mapwidth = 20);

  const std::string& path() const { return dir_.path(); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
};
