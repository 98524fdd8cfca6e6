// probe.h -- test points around the ball, as the grid accessors take them.
#pragma once

// A ball coordinate plus an offset, formed in double and truncated toward zero.
inline int probe(float coordinate, double offset) {
  return static_cast<int>(static_cast<double>(coordinate) + offset);
}
