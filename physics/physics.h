// physics.h -- the ball's rules per frame and the restart of an attempt.
//
// Frame order: floorbounce, pickorbs (divides the velocities by 100), moveball (130 sub-steps),
// updateball (multiplies them by 100 again, death, steering, friction, gravity).
#pragma once

constexpr float FLOORY = 16.0f;  // the ball's centre meets the floor below this height

// The ball, in world units: x along the level, y up, z across it (larger nearer the viewer).
// Start and every resetlevel: (200, 64, 100) at rest.
extern float ballx, bally, ballz;
// Velocity in world units per frame; one hundredth of that from pickorbs to updateball.
extern float ballxv, ballyv, ballzv;
// 1 from a fall through a touched crumbling tile until resetlevel.
extern int falling;
// Orbs taken in this attempt; 0 at each resetlevel.
extern int orbs;
// The view's scroll along x (its left edge in world x); the world drawing advances it each frame.
// 0 at each resetlevel.
extern float mapx;

// Floor bounce with steering kicks, crumbling tiles, fall-through and the changing tile.
void floorbounce();
// Scales the velocities for the sub-steps, then takes the orb under the ball.
void pickorbs();
// 130 sub-steps of wall collision and motion; a probe outside the grid finds no wall. Prints a
// trace line and plays a wall sound on ballc at each response.
void moveball();
// Velocities back to full scale, death test (restarting the attempt in the same frame),
// steering, friction and gravity.
void updateball();
// Starts a new attempt: ball, scroll, orbs, state and timer grids, falling. Gives 0.
int resetlevel();
