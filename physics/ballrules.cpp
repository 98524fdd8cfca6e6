// ballrules.cpp -- one frame of the ball's rules in their order.
#include "physics/physics.h"

void ballrules() {
  floorbounce();
  pickorbs();    // from here the velocities are one hundredth of their value
  moveball();    // the 130 sub-steps
  updateball();  // full velocities again; death, steering, friction and gravity
}
