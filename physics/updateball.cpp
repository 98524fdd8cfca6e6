// updateball.cpp -- velocities back to full scale, the death test, steering, friction, gravity.
#include "level/assets.h"
#include "physics/physics.h"
#include "platform/input.h"
#include "platform/sound/sound.h"

namespace {

constexpr float FALLLIMIT = -256.0f;
constexpr float SCROLLMARGIN = 32.0f;
constexpr float PUSH = 0.001f;
constexpr float FRICTION = 0.99f;
constexpr float DRAG = 0.997f;
constexpr float GRAVITY = 0.2f;

}  // namespace

void updateball() {
  ballxv = ballxv * SUBSTEPSCALE;
  ballyv = ballyv * SUBSTEPSCALE;
  ballzv = ballzv * SUBSTEPSCALE;

  // Fallen too deep, or left behind by the view: the attempt starts again in this frame.
  if (bally < FALLLIMIT || ballx < mapx + SCROLLMARGIN) {
    PlaySound(fx[FXDEATH], bonusc);
    resetlevel();
    mapx = 0.0f;
  }

  if (KeyDown(KEYDOWN)) ballzv = ballzv + PUSH;
  if (KeyDown(KEYUP)) ballzv = ballzv - PUSH;
  if (KeyDown(KEYLEFT)) ballxv = ballxv - PUSH;
  if (KeyDown(KEYRIGHT)) ballxv = ballxv + PUSH;

  ballxv = ballxv * FRICTION;
  ballzv = ballzv * FRICTION;
  ballyv = ballyv * DRAG;
  ballyv = ballyv - GRAVITY;
}
