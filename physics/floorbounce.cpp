// floorbounce.cpp -- the floor bounce: steering kicks, crumbling tiles, fall-through, the
// changing tile.
#include "level/assets.h"
#include "level/cells.h"
#include "physics/physics.h"
#include "physics/probe.h"
#include "platform/input.h"
#include "platform/sound/sound.h"

namespace {

constexpr double CRUMBLEREACH = 12.0;  // the four outer points around the centre
constexpr float BOUNCE = 0.99f;
constexpr float KICK = 2.2f;

// The centre and the four points 12 units around it along x and z all lie on crumbling tiles.
bool oncrumble(int x, int z) {
  return mapat(x, z) == CRUMBLETILE && mapat(probe(ballx, -CRUMBLEREACH), z) == CRUMBLETILE &&
         mapat(probe(ballx, CRUMBLEREACH), z) == CRUMBLETILE &&
         mapat(x, probe(ballz, -CRUMBLEREACH)) == CRUMBLETILE &&
         mapat(x, probe(ballz, CRUMBLEREACH)) == CRUMBLETILE;
}

}  // namespace

void floorbounce() {
  if (!(bally < FLOORY)) return;
  if (!(ballyv < 0.0f)) return;
  if (falling != 0) return;

  int x = probe(ballx, 0.0), z = probe(ballz, 0.0);
  if (oncrumble(x, z)) {
    if (stateat(x, z) == UNTOUCHED) {
      setstateat(TOUCHED, x, z);
      ballyv = -ballyv * BOUNCE;
      PlaySound(fx[FXCRUMBLE], bonusc);
    } else {
      PlaySound(fx[FXFALL], bonusc);
      falling = 1;
    }
    return;
  }

  if (mapat(x, z) == CHANGETILE) setmapat(CHANGEDTILE, x, z);
  ballyv = -ballyv * BOUNCE;
  PlaySound(fx[FXBOUNCE], ballc);
  if (KeyDown(KEYLEFT)) ballxv = ballxv - KICK;
  if (KeyDown(KEYRIGHT)) ballxv = ballxv + KICK;
  if (KeyDown(KEYUP)) ballzv = ballzv - KICK;
  if (KeyDown(KEYDOWN)) ballzv = ballzv + KICK;
}
