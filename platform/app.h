// app.h -- program entry and exit: the standard streams, the application stub, End and
// RuntimeError, and standard error silenced around noisy drivers.
#pragma once

#include <mutex>
#include <string>

// The first step of every executable that runs the game: each of the descriptors 0, 1 and 2 that
// is closed is opened onto /dev/null, so that no file, connection or pipe opened later takes the
// place of a standard stream (trace lines and error lines written there then go nowhere).
void OpenStandardStreams();

// The C entry's work: opens the standard streams that are closed (above), handles the signals
// that end the game and ignores SIGPIPE (signals.h), makes the folder holding the executable the
// working directory, then calls gamemain once. Returns the process's exit status (0 when
// gamemain returns).
int RunApplication(int argc, char** argv, int (*gamemain)());

// Ends the process with exit status 0; exit handlers (closing the display) run.
[[noreturn]] void End();

// Writes message to standard error exactly as given (no line end added), holding StderrLock.
void WriteError(const std::string& message);

// Writes message to standard error exactly as given (no line end added) and exits with status 255.
[[noreturn]] void RuntimeError(const std::string& message);

// Held while standard error is silenced (below) and by RuntimeError while it writes, so that its
// one line is never lost to the silence.
std::mutex& StderrLock();

// Standard error sent to /dev/null while it lives, StderrLock held: around drivers that fail
// noisily (SDL's video drivers without a server, and the audio drivers that the sound output's
// opening thread has the backend try, whatever the backend), since the game reports its own
// faults in one line of its own. Only descriptor 2 is redirected, and given back as it was.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  std::lock_guard<std::mutex> hold_;
  int saved_ = -1;
};
