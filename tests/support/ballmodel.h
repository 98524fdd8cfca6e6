// ballmodel.h -- the ball over open floor (no walls, no special tiles, no edge in reach), worked
// out a frame at a time in double precision from the rules as the player sees them: a bounce with
// its kicks, then a frame's motion of 1.3 times the velocity, then the pushes, friction and
// gravity. Whole frames of the game are checked against it within a small tolerance, which
// single precision keeps to well under a hundredth of a unit over a few hundred frames.
#pragma once

// Arrow keys held in a frame: +1, 0 or -1 along x (Right minus Left) and z (Down minus Up).
struct Steer {
  int x = 0, z = 0;
};

struct OpenFloorBall {
  double x = 200, y = 64, z = 100;  // the start, at rest
  double xv = 0, yv = 0, zv = 0;
  bool bounced = false;  // whether the last frame began with a bounce

  void frame(Steer keys) {
    bounced = y < 16 && yv < 0;
    if (bounced) {
      yv = -0.99 * yv;
      xv += 2.2 * keys.x;
      zv += 2.2 * keys.z;
    }
    x += 1.3 * xv;
    y += 1.3 * yv;
    z += 1.3 * zv;
    xv = 0.99 * (xv + 0.001 * keys.x);
    zv = 0.99 * (zv + 0.001 * keys.z);
    yv = 0.997 * yv - 0.2;
  }
};

// How far a whole frame of the game may lie from the model.
constexpr double MODELTOLERANCE = 0.05;
