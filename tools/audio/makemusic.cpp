// makemusic.cpp -- writes the looping music into the game folder.
//
// makemusic <tune file> <instruments file> <game folder>
#include <sys/stat.h>

#include <cerrno>

#include "tools/audio/effects.h"
#include "tools/audio/oggwrite.h"
#include "tools/audio/tune.h"

int main(int argc, char** argv) {
  if (argc != 4) soundfail("makemusic", "usage: makemusic <tune> <instruments> <game folder>");
  Tune tune = readtune(argv[1], argv[2]);
  std::string folder = std::string(argv[3]) + "/SFX";
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    soundfail(folder, "cannot make the folder");
  std::string path = folder + "/music.ogg";
  if (!writeogg(path, rendertune(tune), 2, 0.1f)) soundfail(path, "cannot write the music");
  return 0;
}
