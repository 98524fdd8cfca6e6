// bytesread.h -- the bytes the test process has read from files, for tests that bound how much
// of a file a load reads.
#pragma once

#include <fstream>
#include <string>

// Bytes this process has had through read() and pread() so far; -1 unknown.
inline long long BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long long value;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}
