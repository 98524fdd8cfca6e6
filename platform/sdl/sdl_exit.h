// sdl_exit.h -- the ways out of the game's process: the exit handler and the signals that end it.
#pragma once

// Once per process (later calls do nothing): registers shutdown to run at exit, and handles
// SIGINT, SIGTERM and SIGHUP by leaving the signal for TakeSignal. A second signal ends the
// process at once, as does SIGALRM's default action should no TakeSignal come within 2 seconds.
void HandleExits(void (*shutdown)());

// Ends the process through exit, with status 128 + the signal, once one of them has come.
void TakeSignal();
