// truncate.h -- float-to-integer conversion as the game does it: toward zero.
#pragma once

#include <climits>

// v truncated toward zero; values beyond the Int range give its nearest end, NaN gives 0.
inline int truncint(double v) {
  if (!(v == v)) return 0;
  if (v >= double(INT_MAX)) return INT_MAX;
  if (v <= double(INT_MIN)) return INT_MIN;
  return int(v);
}
