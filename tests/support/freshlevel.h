// freshlevel.h -- where tests start from: an empty level of the start-up extent and a fresh
// attempt on it.
#pragma once

// Zeroes the six grids, puts MAPWIDTH and MAPHEIGHT at their start values and starts a new
// attempt: the ball at its start at rest, no scroll, no orbs, not falling.
void freshlevel();
