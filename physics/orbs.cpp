// orbs.cpp -- velocities scaled for the sub-steps, and the orb under the ball.
#include "level/assets.h"
#include "level/cells.h"
#include "physics/physics.h"
#include "physics/probe.h"
#include "platform/sound/sound.h"

namespace {

constexpr double ORBREACH = 4.0;

}  // namespace

void pickorbs() {
  // Division, not a multiplication by 0.01: the two differ in the last bit for many values.
  ballxv = ballxv / SUBSTEPSCALE;
  ballyv = ballyv / SUBSTEPSCALE;
  ballzv = ballzv / SUBSTEPSCALE;

  int x = probe(ballx, 0.0), z = probe(ballz, 0.0);
  if (stateat(x, z) != UNTOUCHED) return;
  if (mapat(x, z) != ORBTILE) return;
  if (mapat(probe(ballx, -ORBREACH), z) != ORBTILE) return;
  if (mapat(probe(ballx, ORBREACH), z) != ORBTILE) return;
  if (mapat(x, probe(ballz, -ORBREACH)) != ORBTILE) return;
  if (mapat(x, probe(ballz, ORBREACH)) != ORBTILE) return;

  PlaySound(fx[FXORB], bonusc);
  setstateat(TOUCHED, x, z);
  orbs = orbs + 1;
}
