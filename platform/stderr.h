// stderr.h -- the game's lines on standard error: never lost to the silence around noisy drivers,
// never held up by it, and the last line of a process that must end at once. Part of the seam:
// the backends silence their drivers and end on a failed display with it.
#pragma once

#include <sys/types.h>

#include <cstddef>

// Standard error sent to /dev/null while it lives: around drivers that fail noisily (SDL's video
// drivers without a server, and the audio drivers that the sound output's opening thread has the
// backend try), since the game reports its own faults in one line of its own. Only descriptor 2
// is redirected, and given back once the last silence on any thread ends. The game's own lines
// go to a copy of standard error made before the first silence, so no line is lost to one, and
// none waits for one: nothing is held for longer than the redirection itself.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  pid_t silenced_ = 0;  // the process it silenced standard error in, 0 where none
};

// Writes size bytes to standard error (the copy the silence leaves alone), waiting for room in
// steps for waitms at most, after which the rest is dropped, as it is when a write fails; each
// write no larger than a pipe takes whole once it shows room. False when the way out began while
// the line waited, which drops the rest at once. Any thread.
bool WriteStderr(const char* at, size_t size, int waitms);

// How long a line waits for room when the way out has begun.
constexpr int LASTLINEMS = 200;

// For a handler that must end the process now (a display whose connection has gone, or that
// refused a request; memory that ran out off the main thread): begins the way out with status
// 255 unless one has begun, writes the line (waiting LASTLINEMS for room at most) and ends at
// once (EndAtOnce, signals.h), so that no exit step runs (one would call into the failed
// display). Any thread.
[[noreturn]] void EndWithLine(const char* line, size_t size);
