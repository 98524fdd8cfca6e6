// ball.cpp -- the ball's state, the orb count and the view's scroll.
#include "physics/physics.h"

float ballx = 200.0f, bally = 64.0f, ballz = 100.0f;
float ballxv = 0.0f, ballyv = 0.0f, ballzv = 0.0f;
int falling = 0;
int orbs = 0;
float mapx = 0.0f;
