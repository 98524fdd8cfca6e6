// signals.h -- the way out of the process: its exit steps in one ordered list, one deadline over
// every way out, and the signals that end the game; SIGPIPE and SIGXFSZ, which never end it.
//
// A way out begins once: with an exit signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT; status 128 + the
// signal), ExitProcess (main returning, End, RuntimeError, memory that runs out on the main
// thread) or an end at once (a display that has gone, memory that runs out elsewhere). The first
// to begin gives the process its status; whatever comes after it (the same signal again, as
// `timeout` and a process group's kill send it, or another one) changes nothing.
//
// From the moment it begins, the process has DEADLINEMS to end, whatever it is doing: a main
// thread stuck in a call (a frozen or silent display server, a standard error nobody reads), an
// exit step waiting for a device that never answers. At the deadline it ends at once (_exit) with
// that status; the kernel's teardown takes the rest of the second. Only calls safe in a signal
// handler run then: a save's temporary file is removed (RemoveIfEndedAtOnce), and a save's file
// system calls that must not be cut short (a file rewritten in place, the making of a temporary
// file) end first (DeferEndAtOnce): the level comes before the second.
//
// An exit signal is only noted by its handler; the main thread takes it at its next
// ExitIfSignalled, which every input query, Graphics, Flip and Delay make, and each step of a load
// (a block of a file read, a stretch of a sound decoded, a band of a PNG's rows, a cell cut from a
// sheet), so that even the longest load ends within milliseconds. Pictures are decoded on a thread
// of their own (pictureload.h), since SDL's decoders have no such steps. A main thread that waits
// for other threads takes it once they have had about 100 ms to give up (worker.h); those threads,
// in their own steps, see WayOutStops() and give up.
//
// SIGPIPE is ignored: a write to a closed pipe or terminal fails by itself, and Print drops it.
// SIGXFSZ is ignored: a write past the file-size limit fails (EFBIG) like any other failed write.
#pragma once

// From the beginning of the way out to the deadline, which ends the process at once. It ends
// later only while a save's call holds the end off (DeferEndAtOnce), and where no timer could be
// made, alarm's whole second stands in.
constexpr int DEADLINEMS = 500;

// Once per process; later calls do nothing. The thread that calls it is the main thread. Makes
// the deadline, which runs only from here on.
void HandleSignals();

// True on the main thread (the one that called HandleSignals); false everywhere before it ran.
bool OnMainThread();

// Begins the way out with status unless one has begun; true when this call began it. From here on
// the deadline runs and loads give up at their next step. Any thread, and inside a signal handler.
bool BeginExit(int status);
// True once the way out has begun.
bool ExitBegun();

// On the main thread: when an exit signal began the way out, takes it (ExitProcess) and does not
// return. Otherwise does nothing.
void ExitIfSignalled();

// For loads that work in steps, between two steps: ExitIfSignalled, then true once any way out has
// begun (a signal, main returning, an error), so that the load gives up ("interrupted") rather
// than hold it up.
bool WayOutStops();

// The way out but the immediate ones: begins it with status (BeginExit), runs the exit steps in
// this order, whatever order the services started in:
//   1. the open display closed and the screen given its mode back (EndGraphics), unless its
//      connection has gone (Backend::WatchDisplay ends the process then);
//   2. the sound output stopped: its device's opening waited for, the device closed;
//   3. the backend shut down (Backend::Shutdown);
// then ends at once with the first way out's status. No static object's destructor and no other
// library's exit handler runs: a GL driver may still have the display's last frame to draw when
// the display closes, with its compiler's statics needed. Called again from a step, it ends at
// once. Main thread.
[[noreturn]] void ExitProcess(int status);

// Ends the process now (_exit) with the status of the way out begun (255 where none has), after
// removing a save's temporary file; on a thread other than the main one, once the main thread's
// hold (DeferEndAtOnce) ends. For a handler that can run nothing more (a display gone, memory
// that ran out off the main thread). Any thread.
[[noreturn]] void EndAtOnce();

// From DeferEndAtOnce to AllowEndAtOnce, an end at once from another thread, or the deadline,
// waits: for file system calls that must not be cut short. An end that came meanwhile comes as
// AllowEndAtOnce is called; one already on its way when DeferEndAtOnce is called comes before
// anything is begun. Main thread, never nested.
void DeferEndAtOnce();
void AllowEndAtOnce();

// A file that an end at once removes, since nothing else runs then: a save's temporary file while
// it is written and not yet renamed. One at a time; null forgets it. Main thread.
void RemoveIfEndedAtOnce(const char* path);
