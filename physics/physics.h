// physics.h -- the ball's rules per frame and the restart of an attempt.
//
// Frame order: floorbounce, pickorbs (divides the velocities by 100), moveball (130 sub-steps),
// updateball (multiplies them by 100 again, death, steering, friction, gravity).
#pragma once

// The velocities are divided by this for the sub-steps and multiplied by it again after them.
constexpr float SUBSTEPSCALE = 100.0f;

// One frame of the ball's rules, in the order above.
void ballrules();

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
