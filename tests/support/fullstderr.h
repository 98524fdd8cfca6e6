// fullstderr.h -- standard error made a pipe filled up that nobody reads, for a death test's
// child that must find it taking nothing.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Standard error becomes a pipe filled to the last byte, which stays open and is never read.
inline void FillStandardError() {
  int ends[2];
  if (pipe(ends) != 0) std::_Exit(98);
  fcntl(ends[1], F_SETFL, O_NONBLOCK);
  const std::string block(4096, 'x');
  while (write(ends[1], block.data(), block.size()) > 0) {
  }
  while (write(ends[1], "x", 1) > 0) {
  }
  fcntl(ends[1], F_SETFL, 0);
  if (dup2(ends[1], STDERR_FILENO) != STDERR_FILENO) std::_Exit(97);
}
