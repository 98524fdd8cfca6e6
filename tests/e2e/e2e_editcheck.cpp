// e2e_editcheck.cpp -- what the e2e editing session must have saved: replays the session's
// clicks with the editor's own tools on the level it started from, then compares the saved map
// file with the result, cell by cell in all four grids, and its width and height.
//
// A click holds the button for several frames, and the tool runs in each of them. In "Auto"
// that is not the same as running it once: the front-face fitting of the first frame puts
// ground tiles beside the cell that the next frame's floor fitting no longer counts as joined.
// From the second frame on the level no longer changes, so a click is replayed as the tool run
// until the level stays as it is.
//
//   e2e_editcheck ORIGINAL.map SAVED.map STEP...
//     auto X Z          a left click on cell [X, Z] in "Auto" (set 0, paint height 1)
//     manual X Z TILE   a left click on cell [X, Z] in "Manual" with TILE picked (height 1)
//
// Prints the cells that differ and exits 1, or exits 0 when the saved file holds exactly the
// replayed level.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/files/bank.h"
#include "platform/headless/headless.h"

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "e2e_editcheck: %s\n", why.c_str());
  std::exit(2);
}

struct Level {
  int width = 0, depth = 0;
  std::vector<int> map, height, front, blocked;
};

Level Take() {
  Level l;
  l.width = MAPWIDTH;
  l.depth = MAPHEIGHT;
  for (int x = 0; x < GRIDWIDTH; x++) {
    for (int z = 0; z < GRIDHEIGHT; z++) {
      l.map.push_back(map[x][z]);
      l.height.push_back(height[x][z]);
      l.front.push_back(front[x][z]);
      l.blocked.push_back(blocked[x][z]);
    }
  }
  return l;
}

bool Same(const Level& a, const Level& b) {
  return a.map == b.map && a.height == b.height && a.front == b.front && a.blocked == b.blocked;
}

// Runs tool on [x, z] until the level stays as it is.
void Click(void (*tool)(int, int), int x, int z) {
  for (int run = 0; run < 8; run++) {
    const Level before = Take();
    tool(x, z);
    if (run > 0 && Same(before, Take())) return;
  }
  Fail("the level does not settle under repeated clicks");
}

void Read(const std::string& path) {
  std::shared_ptr<TBank> bank = LoadBank(path);
  if (!bank) Fail(path + ": cannot be read");
  const std::string fault = mapfault(bank);
  if (!fault.empty()) Fail(path + ": " + fault);
  creategrids();
  readmap(bank);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Fail("usage: e2e_editcheck ORIGINAL.map SAVED.map STEP...");
  HeadlessBackend& backend = InstallHeadless();
  InputEvent down;
  down.type = InputEventType::MouseButtonDown;
  down.code = 1;
  backend.At(0, down);  // the left button, held for every replayed click

  Read(argv[1]);
  createtilematrix();
  filltilematrix();
  current_autotile = 0;
  current_height = 1;
  for (int i = 3; i < argc;) {
    const std::string step = argv[i];
    if (step == "auto" && i + 2 < argc) {
      Click(autotool, std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
      i += 3;
    } else if (step == "manual" && i + 3 < argc) {
      current_tile = std::atoi(argv[i + 3]);
      Click(manualtool, std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
      i += 4;
    } else {
      Fail("not a step: " + step);
    }
  }
  const Level expected = Take();

  Read(argv[2]);
  const Level saved = Take();
  int differ = 0;
  if (saved.width != expected.width || saved.depth != expected.depth) {
    std::printf("saved %d x %d, expected %d x %d\n", saved.width, saved.depth, expected.width,
                expected.depth);
    differ++;
  }
  for (int i = 0; i < GRIDWIDTH * GRIDHEIGHT; i++) {
    if (saved.map[i] == expected.map[i] && saved.height[i] == expected.height[i] &&
        saved.front[i] == expected.front[i] && saved.blocked[i] == expected.blocked[i])
      continue;
    if (differ++ < 20)
      std::printf(
          "cell [%d, %d]: saved map %d height %d front %d blocked %d, expected %d %d %d %d\n",
          i / GRIDHEIGHT, i % GRIDHEIGHT, saved.map[i], saved.height[i], saved.front[i],
          saved.blocked[i], expected.map[i], expected.height[i], expected.front[i],
          expected.blocked[i]);
  }
  if (differ) {
    std::printf("%d differences\n", differ);
    return 1;
  }
  std::printf("the saved level is the replayed one, cell by cell\n");
  return 0;
}
