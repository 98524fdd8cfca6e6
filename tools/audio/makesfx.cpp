// makesfx.cpp -- writes the eight sound effects into the game folder.
//
// makesfx <effects file> <game folder>
#include <sys/stat.h>

#include <cerrno>

#include "tools/audio/effects.h"
#include "tools/audio/oggwrite.h"

// Reads the effects file and writes the effects named fx1 to fx8 as mono Ogg Vorbis files at
// quality 0.3 into the game folder's SFX folder, making that folder when missing. When names
// repeat, the last effect wins; a missing name or a failed write ends the tool.
int main(int argc, char** argv) {
  if (argc != 3) soundfail("makesfx", "usage: makesfx <effects file> <game folder>");
  std::vector<Effect> effects = readeffects(argv[1]);
  std::string folder = std::string(argv[2]) + "/SFX";
  if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
    soundfail(folder, "cannot make the folder");
  for (int n = 1; n <= 8; n++) {
    std::string name = "fx" + std::to_string(n);
    const Effect* effect = nullptr;
    for (const Effect& e : effects)
      if (e.name == name) effect = &e;
    if (!effect) soundfail(argv[1], "no effect named " + name);
    std::string path = folder + "/" + name + ".ogg";
    if (!writeogg(path, rendereffect(*effect), 1, 0.3f)) soundfail(path, "cannot write the sound");
  }
  return 0;
}
