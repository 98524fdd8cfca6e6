// signals.h -- the signals that end the game, taken on the main thread so that the way out runs;
// SIGPIPE and SIGXFSZ, which never end it; the way out itself.
//
// Once HandleSignals has run, SIGINT, SIGTERM, SIGHUP and SIGQUIT are only noted by their
// handler. The process ends at the main thread's next TakeSignal, through ExitProcess with status
// 128 + the signal, so the display is closed and the screen given its mode back. A second signal
// before that ends the process at once (_exit, 128 + the second signal). So does the first,
// DEADLINEMS after it arrived (a second where no POSIX timer can be made), when the process has
// not ended by then: its main thread is stuck in a call it cannot leave (a write to a standard
// error nobody reads, a display server that never answers), or in exit handlers that hang on such
// a server. Nothing more can be restored from there: the handler may only make calls that are safe
// in a signal handler, and what the exit handlers need is held by the stuck thread. A process that
// has not yet taken the signal and has spent a tenth of that time or more on the processor (its
// main thread computing its way to its next step, or waiting for workers that are giving up) has
// its deadline put off once, to LATESTMS after the signal; once exit has begun, it holds. So the
// first signal ends the process within a second, whatever it is doing.
//
// SIGPIPE is ignored: a write to a closed pipe or terminal fails by itself, and Print drops it.
// SIGXFSZ is ignored: a write past the file-size limit fails (EFBIG) like any other failed write.
//
// Every backend call the platform makes from an input query, Graphics, Flip or Delay takes the
// signal first, and so does each step of a load (a block of a file read, a stretch of a sound
// decoded, a band of a PNG's rows, a cell cut from a sheet), so that even the longest load ends
// within milliseconds. Pictures are decoded on a thread of their own (pictureload.h), since SDL's
// decoders have no such steps. A main thread that waits for other threads looks for a signal every
// few milliseconds while it waits, and takes it once they have had about 100 ms to give up
// (worker.h); those threads, in their own steps, see SignalStops() and give up.
#pragma once

// From the first exit signal to the end of the process: at most DEADLINEMS for a main thread
// stuck in a call, LATESTMS for one still computing its way to its next step.
constexpr int DEADLINEMS = 600;
constexpr int LATESTMS = 900;

// Once per process; later calls do nothing. The thread that calls it is the main thread.
void HandleSignals();

// True on the main thread (the one that called HandleSignals); false everywhere before it ran.
bool OnMainThread();

// The signal noted and not yet taken, or 0. Any thread.
int PendingSignal();

// On the main thread: when a signal is pending, ends the process through ExitProcess with status
// 128 + the signal. On any other thread, when none is pending, and once the process is on its way
// out (ExitStarted), does nothing.
void TakeSignal();

// For loads that work in steps, between two steps: TakeSignal, then true when a signal is still
// pending (the caller is not the main thread) or the process is on its way out (ExitStarted), so
// that the load gives up ("interrupted") rather than hold up the exit.
bool SignalStops();

// The one way out of the process but the immediate ones (the deadline, a second signal, a lost
// display): ExitStarts, standard output flushed, then std::quick_exit(status), which runs the
// handlers registered with std::at_quick_exit, last first (the platform's: the sound output's
// opening waited for, the open display closed and the screen given its mode back, the backend shut
// down), and nothing else. No static object's destructor and no other library's exit handler runs:
// a GL driver may still have the display's last frame to draw when the display closes, and would
// find its compiler's statics destroyed had they been registered after the display's handler.
[[noreturn]] void ExitProcess(int status);

// Called as the process starts on its way out (ExitProcess), so that an exit handler that waits,
// taking signals as it goes, never ends the process again; a signal then ends it at its deadline.
void ExitStarts();
// True from then on.
bool ExitStarted();

// A file that an immediate end of the process removes, since nothing else runs then: a save's
// temporary file while it is written and not yet renamed. One at a time; null forgets it. Main
// thread.
void RemoveIfEndedAtOnce(const char* path);
