// signals.h -- the signals that end the game, taken on the main thread so that the exit handlers
// run, and SIGPIPE, which never ends it.
//
// Once HandleSignals has run, SIGINT, SIGTERM, SIGHUP and SIGQUIT are only noted by their
// handler. The process ends at the main thread's next TakeSignal, through exit with status 128 +
// the signal, so the exit handlers close the display and give the screen its mode back. A second
// signal before that ends the process at once (_exit, 128 + the second signal). SIGPIPE is
// ignored: a write to a closed pipe or terminal fails by itself, and Print drops it.
//
// Every backend call the platform makes from an input query, Graphics, Flip or Delay takes the
// signal first, and so does each step of a load (a block of a file read, a stretch of a sound
// decoded, a band of picture rows), so that even the longest load ends within milliseconds. A
// main thread that waits for other threads calls TakeSignal while it waits (at least every few
// milliseconds); those threads, in their own steps, see SignalStops() and give up.
#pragma once

// Once per process; later calls do nothing. The thread that calls it is the main thread.
void HandleSignals();

// The signal noted and not yet taken, or 0. Any thread.
int PendingSignal();

// On the main thread: when a signal is pending, ends the process through exit with status 128 +
// the signal. On any other thread, and when none is pending, does nothing.
void TakeSignal();

// From now on an exit signal ends the process at once (_exit, 128 + the signal) rather than being
// noted: for a process on its way out in a state where the main thread may take no signal (its
// display gone). Any thread, and safe inside a signal handler.
void EndAtOnceOnSignal();

// For loads that work in steps, between two steps: TakeSignal, then true when a signal is still
// pending (the caller is not the main thread), so that the load gives up ("interrupted").
bool SignalStops();
