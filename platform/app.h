// app.h -- program entry and exit: the application stub, End and RuntimeError.
#pragma once

#include <mutex>
#include <string>

// The C entry's work: handles the signals that end the game and ignores SIGPIPE (signals.h), makes
// the folder holding the executable the working directory, then calls gamemain once. Returns the
// process's exit status (0 when gamemain returns).
int RunApplication(int argc, char** argv, int (*gamemain)());

// Ends the process with exit status 0; exit handlers (closing the display) run.
[[noreturn]] void End();

// Writes message to standard error exactly as given (no line end added) and exits with status 255.
[[noreturn]] void RuntimeError(const std::string& message);

// Held while standard error is silenced (the SDL backend silences drivers that fail noisily,
// some on the audio thread) and by RuntimeError while it writes, so that its one line is never
// lost to the silence.
std::mutex& StderrLock();
