// ballrig.cpp -- the ball rig's level, sounds and frames.
#include "tests/physics/ballrig.h"

#include <algorithm>
#include <iterator>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/sound/sound.h"
#include "platform/system.h"
#include "tests/support/freshlevel.h"
#include "tests/support/playframe.h"

// The headless backend is installed before the display opens. Each fx slot gets its own one-sample
// sound, so heard can tell slots apart by pointer, and the fixed seed repeats random draws from
// run to run.
void BallRig::SetUp() {
  backend = &InstallHeadless();
  ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
  freshlevel();
  for (auto& sound : fx) sound = CreateSound({0}, 1, 44100);
  ballc = AllocChannel();
  bonusc = AllocChannel();
  SeedRnd(1234);
}

void BallRig::TearDown() {
  EndGraphics();
}

// Only the level's columns up to MAPWIDTH are covered, but every row of the grid, each at height
// 0.
void BallRig::floor(int value) {
  for (int cx = 0; cx < MAPWIDTH; cx++)
    for (int cz = 0; cz < GRIDHEIGHT; cz++) cell(cx, cz, value);
}

void BallRig::cell(int cx, int cz, int value, int h) {
  map[cx][cz] = static_cast<uint16_t>(value);
  height[cx][cz] = static_cast<uint8_t>(h);
}

void BallRig::wallcolumn(int cx) {
  // The column's map values are left as they were; only the height becomes 2.
  for (int cz = 0; cz < GRIDHEIGHT; cz++) height[cx][cz] = 2;
}

std::vector<Heard> BallRig::heard() const {
  std::vector<Heard> out;
  for (const auto& request : backend->sounds) {
    // A request whose sound matches no fx slot stays at -1.
    int slot = -1;
    for (int i = 0; i < 8; i++)
      if (fx[i].get() == request.sound) slot = i;
    out.push_back(Heard{slot, request.channel, request.frame});
  }
  return out;
}

std::vector<Heard> BallRig::heard(int slot) const {
  std::vector<Heard> all = heard(), out;
  std::copy_if(all.begin(), all.end(), std::back_inserter(out),
               [slot](const Heard& h) { return h.slot == slot; });
  return out;
}

void BallRig::frame() {
  playframe();
}

int countlines(const std::string& out, const std::string& line) {
  // Only lines ending in CR LF are counted; a line ending in a bare LF is not matched.
  std::string needle = line + "\r\n";
  int n = 0;
  for (size_t at = out.find(needle); at != std::string::npos; at = out.find(needle, at + 1)) n++;
  return n;
}
