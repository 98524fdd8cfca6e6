// substeps.cpp -- 130 sub-steps of wall collision and motion per frame.
#include "level/assets.h"
#include "level/cells.h"
#include "physics/physics.h"
#include "physics/probe.h"
#include "platform/display.h"
#include "platform/sound/sound.h"
#include "platform/system.h"

namespace {

constexpr int SUBSTEPS = 130;
constexpr double REACH = 16.0;  // along the tested axis
constexpr double SPREAD = 4.0;  // across it, one probe either side
constexpr float REBOUND = -0.6f;
constexpr float NEARBOUND = 688.0f;

// A cell higher than 1 is a wall; probes outside the grid find none.
bool wallat(double dx, double dz) {
  return heightat(probe(ballx, dx), probe(ballz, dz)) > 1;
}

// Turns velocity v back and moves position p by it once, with a trace line and a wall sound.
void respond(float& v, float& p, const char* line) {
  v = v * REBOUND;
  p = p + v;
  Print(line);
  int r = Rand(FXWALLFIRST, FXWALLLAST);
  PlaySound(fx[r], ballc);
}

}  // namespace

void moveball() {
  for (int step = 0; step < SUBSTEPS; step++) {
    if ((wallat(-REACH, -SPREAD) || wallat(-REACH, SPREAD)) && ballxv < 0.0f) {
      respond(ballxv, ballx, "Collided LEFT");
    } else if ((wallat(REACH, -SPREAD) || wallat(REACH, SPREAD) ||
                ballx > mapx + static_cast<float>(GraphicsWidth())) &&
               ballxv >= 0.0f) {
      respond(ballxv, ballx, "Collided RIGHT");
    } else if ((wallat(-SPREAD, -REACH) || wallat(SPREAD, -REACH)) && ballzv < 0.0f) {
      respond(ballzv, ballz, "Collided UP");
    } else if ((wallat(-SPREAD, REACH) || wallat(SPREAD, REACH) || ballz > NEARBOUND) &&
               ballzv >= 0.0f) {
      respond(ballzv, ballz, "Collided DOWN");
    }
    ballx = ballx + ballxv;
    bally = bally + ballyv;
    ballz = ballz + ballzv;
  }
}
