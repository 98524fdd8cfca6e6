// peakmemory.h -- the most memory the test process has held at once, for tests that bound what a
// load may take.
#pragma once

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

// Peak resident memory of the process so far, in bytes.
inline long long PeakMemory() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024LL;
}

// Starts the peak over from the memory held now, so that a test's peak is its own and not that of
// an earlier test in the same process. False where the system cannot (then
// PeakMemorySinceReset gives -1).
inline bool ResetPeakMemory() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

// Peak resident memory since the last ResetPeakMemory (or the start), in bytes; -1 unknown.
inline long long PeakMemorySinceReset() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  long long kib = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmHWM:", 6) == 0) std::sscanf(line + 6, "%lld", &kib);
  std::fclose(f);
  return kib < 0 ? -1 : kib * 1024;
}
