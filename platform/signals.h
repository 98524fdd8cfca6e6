// signals.h -- the signals that end the game, taken on the main thread so that the exit handlers
// run; SIGPIPE and SIGXFSZ, which never end it.
//
// Once HandleSignals has run, SIGINT, SIGTERM, SIGHUP and SIGQUIT are only noted by their
// handler. The process ends at the main thread's next TakeSignal, through exit with status 128 +
// the signal, so the exit handlers close the display and give the screen its mode back. A second
// signal before that ends the process at once (_exit, 128 + the second signal). So does the
// first, DEADLINEMS after it arrived (a second where no POSIX timer can be made), when the
// process has not ended by then: its main thread is stuck in a call it cannot leave (a write to a
// standard error nobody reads, a display server that never answers), or in exit handlers that
// hang on such a server. Nothing more can be restored from there: the handler may only make calls
// that are safe in a signal handler, and what the exit handlers need is held by the stuck thread.
// A process that has not yet taken the signal and has spent a tenth of that time or more on the
// processor (its main thread computing its way to its next step, or waiting for workers that are
// giving up) has its deadline put off, a few times at most; once exit has begun, it holds.
//
// SIGPIPE is ignored: a write to a closed pipe or terminal fails by itself, and Print drops it.
// SIGXFSZ is ignored: a write past the file-size limit fails (EFBIG) like any other failed write.
//
// Every backend call the platform makes from an input query, Graphics, Flip or Delay takes the
// signal first, and so does each step of a load (a block of a file read, a stretch of a sound
// decoded, a band of a PNG's rows, a cell cut from a sheet), so that even the longest load ends
// within milliseconds. A main thread that waits for other threads looks for a signal every few
// milliseconds while it waits, and takes it once they have had about 100 ms to give up
// (worker.h); those threads, in their own steps, see SignalStops() and give up.
#pragma once

// From the first exit signal to the end of the process at the latest (bar the put-offs above).
constexpr int DEADLINEMS = 600;

// Once per process; later calls do nothing. The thread that calls it is the main thread.
void HandleSignals();

// True on the main thread (the one that called HandleSignals); false everywhere before it ran.
bool OnMainThread();

// The signal noted and not yet taken, or 0. Any thread.
int PendingSignal();

// On the main thread: when a signal is pending, ends the process through exit with status 128 +
// the signal. On any other thread, when none is pending, and once the process is on its way out
// (ExitStarts), does nothing.
void TakeSignal();

// For loads that work in steps, between two steps: TakeSignal, then true when a signal is still
// pending (the caller is not the main thread) or the process is on its way out (ExitStarted), so
// that the load gives up ("interrupted") rather than hold up the exit.
bool SignalStops();

// Called just before the process ends through exit (End, RuntimeError, main returning), so that
// an exit handler that waits, taking signals as it goes, never calls exit again; a signal then
// ends the process at its deadline.
void ExitStarts();
// True from then on, and once TakeSignal has called exit.
bool ExitStarted();
