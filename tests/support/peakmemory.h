// peakmemory.h -- the most memory the test process has held at once, for tests that bound what a
// load may take.
#pragma once

#include <sys/resource.h>

// Peak resident memory of the process so far, in bytes.
inline long long PeakMemory() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024LL;
}
