// app.h -- program entry and exit: the standard streams, the application stub, End and
// RuntimeError. Standard error's lines and silence, which the backends use too, are in stderr.h.
#pragma once

#include <string>

// The first step of every executable that runs the game: each of the descriptors 0, 1 and 2 that
// is closed is opened onto /dev/null, so that no file, connection or pipe opened later takes the
// place of a standard stream (trace lines and error lines written there then go nowhere).
void OpenStandardStreams();

// The C entry's work: opens the standard streams that are closed (above), handles the signals
// that end the game and ignores SIGPIPE and SIGXFSZ (signals.h), makes the folder holding the
// executable the working directory, then calls gamemain once. When it returns, the process ends
// with status 0 (ExitProcess, signals.h) whatever it returned, which is not looked at; 255 when
// the folder cannot be entered. From here on,
// memory that runs out where no load takes it as its failure ends the process with one line,
// "tiltball: out of memory", and status 255.
[[noreturn]] void RunApplication(int argc, char** argv, int (*gamemain)());

// Ends the process with exit status 0 (ExitProcess: the display closed, the screen given back).
[[noreturn]] void End();

// Writes message to standard error exactly as given (no line end added). A standard error that
// takes nothing (a full pipe nobody reads) is waited for a few seconds at most, then the rest of
// the line is dropped; on the main thread an exit signal arriving meanwhile is taken at once
// (signals.h).
void WriteError(const std::string& message);

// Begins the way out with status 255, writes message to standard error as WriteError does but
// waiting LASTLINEMS at most (stderr.h), and ends through ExitProcess. Main thread.
[[noreturn]] void RuntimeError(const std::string& message);
