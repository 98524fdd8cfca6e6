// physics_bench.cpp -- the cost of one frame of the ball's rules (floor bounce, orb pickup, the
// 130 sub-steps, death and forces) on a fixture level, in nanoseconds per frame.
#include <unistd.h>
#include <chrono>
#include <cstdio>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/sound/sound.h"
#include "platform/system.h"

namespace {

constexpr int FRAMES = 200000;

// A 200-column level of floor tiles with orbs, changing tiles, raised blocks and a few walls.
void fixture() {
  creategrids();
  MAPWIDTH = STARTMAPWIDTH;
  for (int cx = 0; cx < MAPWIDTH; cx++) {
    for (int cz = 0; cz < GRIDHEIGHT; cz++) {
      map[cx][cz] = static_cast<uint16_t>(1 + (cx * 7 + cz) % 40);
      if ((cx + cz) % 11 == 0) map[cx][cz] = ORBTILE;
      if ((cx * 3 + cz) % 17 == 0) map[cx][cz] = CHANGETILE;
      if (cx % 9 == 0 && cz % 4 == 0) height[cx][cz] = 1;
      if (cx % 13 == 0 && cz > 6) height[cx][cz] = 2;
    }
  }
}

struct Case {
  const char* name;
  void (*start)();
  int keys[2];  // held arrow keys, 0 for none
};

// The ball bouncing in open floor: no wall in reach.
void openfloor() {
  ballx = 420.0f;
  ballz = 300.0f;
}

// At rest against a wall column: every sub-step answers, with a trace line and a sound.
void againstwall() {
  for (int cz = 0; cz < GRIDHEIGHT; cz++) height[7][cz] = 2;
  ballx = 434.0f;
  ballz = 300.0f;
}

// Steered about with the arrow keys: bounces, kicks and now and then a wall.
void steered() {
  ballx = 420.0f;
  ballz = 300.0f;
}

// Runs the case's frames; gives ns per frame and counts the sound requests into sounds.
double run(const Case& c, HeadlessBackend& backend, long* sounds) {
  fixture();
  resetlevel();
  c.start();
  for (int key : c.keys)
    if (key) backend.KeyPress(backend.Frames(), key);
  *sounds = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int n = 0; n < FRAMES; n++) {
    ballrules();
    mapx = 0.0f;  // no scroll: the ball stays in play
    if ((n & 1023) == 1023) {
      *sounds += static_cast<long>(backend.sounds.size());
      backend.sounds.clear();
    }
  }
  auto t1 = std::chrono::steady_clock::now();
  *sounds += static_cast<long>(backend.sounds.size());
  backend.sounds.clear();
  for (int key : c.keys)
    if (key) backend.KeyRelease(backend.Frames(), key);
  KeyDown(KEYLEFT);  // takes the releases
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / FRAMES;
}

}  // namespace

int main() {
  HeadlessBackend& backend = InstallHeadless();
  GLGraphics(1024, 768, 32, 60);
  for (auto& sound : fx) sound = CreateSound({0}, 1, 44100);
  ballc = AllocChannel();
  bonusc = AllocChannel();
  SeedRnd(1);

  // Trace lines go to the null device, so that the terminal's speed does not count.
  std::fflush(stdout);
  FILE* console = fdopen(dup(fileno(stdout)), "w");
  if (!std::freopen("/dev/null", "w", stdout)) return 1;

  const Case cases[] = {
      {"open floor", openfloor, {0, 0}},
      {"steered (Right+Down)", steered, {KEYRIGHT, KEYDOWN}},
      {"at rest against a wall", againstwall, {0, 0}},
  };
  std::fprintf(console, "ball rules, one frame (130 sub-steps), %d frames each\n", FRAMES);
  std::fprintf(console, "%-26s %12s %14s\n", "case", "ns/frame", "sounds/frame");
  for (const Case& c : cases) {
    long sounds = 0;
    double ns = run(c, backend, &sounds);
    std::fprintf(console, "%-26s %12.0f %14.1f\n", c.name, ns,
                 static_cast<double>(sounds) / FRAMES);
  }
  std::fprintf(console,
               "target: under 20000 ns per frame; against a wall each of the 130 trace lines is\n"
               "written and flushed (to /dev/null here)\n");
  std::fclose(console);
  return 0;
}
