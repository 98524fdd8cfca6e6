// game_folder.cpp -- the test game folder.
#include "tests/support/game_folder.h"

#include <vector>

#include "tests/support/ogg_fixture.h"
#include "tests/support/png_fixture.h"

namespace {

// Overwrites the four bytes starting at `at` with v, least significant first, so s must already be
// at least at + 4 bytes long; a negative v goes in as its two's-complement bits.
void Put32(std::string& s, size_t at, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; i++) s[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Fills every pixel with one colour, red from bits 16 to 23, green from bits 8 to 15 and blue from
// the low byte, so INTROCOLOUR 0xC02020 gives (192, 32, 32) throughout.
std::string SolidPNG(int w, int h, uint32_t rgb) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < px.size(); i += 3) {
    px[i] = static_cast<uint8_t>(rgb >> 16);
    px[i + 1] = static_cast<uint8_t>(rgb >> 8);
    px[i + 2] = static_cast<uint8_t>(rgb);
  }
  return RGBPNG(w, h, px);
}

// 256 cells of 64 x 64, cell n a solid colour of its own (never pure black, which masks).
std::string TileSheet() {
  // Sixteen cells of 64 pixels each way makes a 1024 x 1024 sheet holding 256 cells.
  const int side = 16 * 64;
  std::vector<uint8_t> px(static_cast<size_t>(side) * side * 3);
  for (int y = 0; y < side; y++) {
    for (int x = 0; x < side; x++) {
      int cell = (y / 64) * 16 + x / 64;
      uint8_t* p = &px[(static_cast<size_t>(y) * side + x) * 3];
      // Cell n becomes (n, 255 - n, 128): cell 17, the second cell of the second row, is (17, 238,
      // 128).
      p[0] = static_cast<uint8_t>(cell);
      p[1] = static_cast<uint8_t>(255 - cell);
      p[2] = 128;
    }
  }
  return RGBPNG(side, side, px);
}

}  // namespace

// A 1024-byte header carrying width and height little-endian at 0 and 4, then six bytes a cell
// with the tile as 16-bit little-endian in the first 2 * cells bytes, the rest zero, and one extra
// byte; 20 x 12 gives 240 cells and 2465 bytes, and a zero or negative extent gives no cells and
// 1025 bytes.
std::string FlatMapFile(int width, int height, uint16_t tile) {
  size_t cells = width > 0 && height > 0 ? static_cast<size_t>(width) * height : 0;
  std::string bytes(1024 + cells * 6 + 1, '\0');
  Put32(bytes, 0, width);
  Put32(bytes, 4, height);
  for (size_t i = 0; i < cells; i++) {
    bytes[1024 + 2 * i] = static_cast<char>(tile & 0xFF);
    bytes[1024 + 2 * i + 1] = static_cast<char>(tile >> 8);
  }
  return bytes;
}

void WritePictures(const std::string& folder) {
  WriteFile(folder + "/Graphics/intro.png", SolidPNG(8, 6, INTROCOLOUR));
  WriteFile(folder + "/Graphics/intro2.png", SolidPNG(8, 6, INTRO2COLOUR));
  WriteFile(folder + "/Graphics/ending.png", SolidPNG(8, 6, ENDINGCOLOUR));
}

GameFolder::GameFolder(int mapwidth) {
  WritePictures(dir_.path());
  WriteFile(dir_.file("graphics/tileset2.png"), TileSheet());
  std::string blip = EncodeOgg(Tone(2205, 1, 44100, 440, 8000), 1, 44100);
  // All eight effects are the same mono tone; the music is stereo.
  for (int n = 1; n <= 8; n++) WriteFile(dir_.file("SFX/fx" + std::to_string(n) + ".ogg"), blip);
  WriteFile(dir_.file("SFX/music.ogg"), EncodeOgg(Tone(4410, 2, 44100, 220, 4000), 2, 44100));
  WriteFile(dir_.file("maps/1/map1.map"), FlatMapFile(mapwidth, 12, 1));
}
