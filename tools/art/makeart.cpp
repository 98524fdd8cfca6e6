// makeart.cpp -- writes the tile sheet and the three pictures into the game folder.
//
// makeart <palette> <scene text> <bold font> <regular font> <game folder>
#include <sys/stat.h>

#include <string>

#include "autotile/autotile.h"
#include "tools/art/ground.h"
#include "tools/art/pictures.h"
#include "tools/art/sheet.h"

namespace {

// A folder that already exists is accepted, so the tool can be run again; any other failure ends
// it.
void makedir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    toolfail(path + ": cannot make the folder");
}

void write(const Image& image, const std::string& path, bool alpha) {
  if (!image.writepng(path, alpha)) toolfail(path + ": cannot write the picture");
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly five arguments are taken, in the order the usage line gives.
  if (argc != 6)
    toolfail("usage: makeart <palette> <scene> <bold font> <regular font> <game folder>");
  Palette palette(argv[1]);
  LevelText scene = readleveltext(argv[2]);
  // The three pictures show 16-column slices of the scene starting at columns 0, 16 and 32, so the
  // scene must be at least 48 columns wide.
  if (scene.width() < 48) toolfail(std::string(argv[2]) + ": the scene needs 48 columns");
  Font bold(argv[3]), regular(argv[4]);
  std::string game = argv[5];

  createtilematrix();
  filltilematrix();
  Ground ground(palette);
  Image sheet = makesheet(ground, bold);
  makedir(game + "/graphics");
  write(sheet, game + "/graphics/tileset2.png", true);

  // The pictures draw tiles from the sheet made above, so the sheet is built first.
  PictureKit kit{palette, sheet, bold, regular, scene};
  // "graphics" and "Graphics" are two separate folders on a case-sensitive file system.
  makedir(game + "/Graphics");
  write(intropicture(kit), game + "/Graphics/intro.png", false);
  write(instructionspicture(kit), game + "/Graphics/intro2.png", false);
  write(endingpicture(kit), game + "/Graphics/ending.png", false);
  return 0;
}
