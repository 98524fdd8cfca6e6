// makelevel.cpp -- paints the level text with the editor's Auto steps and writes it with the
// game's own map writer to maps/1/map1.map in the game folder.
//
// makelevel <level text> <game folder>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "autotile/autotile.h"
#include "level/level.h"
#include "mapfile/mapfile.h"
#include "tools/level/leveltext.h"

namespace {

void makedir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "%s: cannot make the folder\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: makelevel <level text> <game folder>\n");
    return 1;
  }
  LevelText level = readleveltext(argv[1]);
  createtilematrix();
  filltilematrix();
  paintlevel(level);
  if (chdir(argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot enter the game folder\n", argv[2]);
    return 1;
  }
  world = 1;
  stage = 1;
  makedir("maps");
  makedir("maps/" + std::to_string(world));
  return savemap().empty() ? 0 : 1;
}
