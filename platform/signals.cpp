// signals.cpp -- the way out: begun once, its exit steps in order, the deadline over it, and the
// exit signals noted by their handler for the main thread to take.
#include "platform/signals.h"

#include <limits.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/sound/sound.h"

namespace {

// Written by the handlers, on whichever thread a signal lands, and read by any thread: lock-free
// atomics are safe in both.
std::atomic<int> exit_status{-1};      // the first way out's; -1 until one begins
std::atomic<bool> signal_due{false};   // an exit signal began it: the main thread takes it
std::atomic<bool> steps_begun{false};  // ExitProcess is running the exit steps
// An end at once waits while HELD (DeferEndAtOnce); one that came meanwhile is DUE.
constexpr int HELD = 1, DUE = 2;
std::atomic<int> end_state{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handlers need lock-free state");

std::atomic<bool> handled{false};
std::atomic<bool> main_known{false};  // set once main_thread holds the main thread
pthread_t main_thread;

// The deadline: a POSIX timer that raises a signal of its own, or where none can be made, alarm.
// Made before the handlers are installed, and only read after.
timer_t deadline;
bool have_deadline = false;

// The file an end at once removes: written by the main thread with have_leftover clear.
char leftover[PATH_MAX];
std::atomic<bool> have_leftover{false};

[[noreturn]] void EndNow() {
  if (have_leftover.load()) unlink(leftover);
  const int status = exit_status.load();
  _exit(status < 0 ? 255 : status);
}

void OnDeadline(int) {
  if (exit_status.load() < 0) return;  // an alarm of someone else's
  if ((end_state.fetch_or(DUE) & HELD) == 0) EndNow();
}

void OnSignal(int sig) {
  const int saved = errno;
  if (BeginExit(128 + sig)) signal_due.store(true);
  errno = saved;
}

void MakeDeadline() {
  // A realtime signal, so that SIGALRM stays free for whoever else wants it.
  struct sigevent event {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMIN;
  have_deadline = timer_create(CLOCK_MONOTONIC, &event, &deadline) == 0;
  struct sigaction action {};
  action.sa_handler = OnDeadline;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(have_deadline ? SIGRTMIN : SIGALRM, &action, nullptr);
}

}  // namespace

void HandleSignals() {
  if (handled.load()) return;
  main_thread = pthread_self();
  main_known.store(true);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
  MakeDeadline();
  handled.store(true);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
}

bool OnMainThread() {
  return main_known.load() && pthread_equal(pthread_self(), main_thread);
}

bool BeginExit(int status) {
  int none = -1;
  if (!exit_status.compare_exchange_strong(none, status)) return false;
  if (!handled.load()) return true;  // no deadline was made
  if (have_deadline) {
    struct itimerspec when {};
    when.it_value.tv_sec = DEADLINEMS / 1000;
    when.it_value.tv_nsec = long(DEADLINEMS % 1000) * 1000000L;
    timer_settime(deadline, 0, &when, nullptr);
  } else {
    alarm(1);  // to the second only
  }
  return true;
}

bool ExitBegun() {
  return exit_status.load() >= 0;
}

void ExitIfSignalled() {
  if (signal_due.load() && !steps_begun.load() && OnMainThread()) ExitProcess(exit_status.load());
}

bool WayOutStops() {
  ExitIfSignalled();
  return ExitBegun();
}

void ExitProcess(int status) {
  BeginExit(status);
  signal_due.store(false);
  // A hold the main thread left by a throw (memory that ran out) is over: the deadline holds, and
  // one that passed meanwhile ends the process now.
  AllowEndAtOnce();
  if (!steps_begun.exchange(true)) {
    // A display whose connection has gone (the session logged out with its HUP) is not closed:
    // the backend ends the process as a lost display does.
    CurrentBackend().WatchDisplay();
    EndGraphics();
    StopSoundOutput();
    CurrentBackend().Shutdown();
    // What a library left in stdio's buffer, which _exit would drop (the game's own lines go
    // past stdio: Print).
    std::fflush(stdout);
  }
  EndAtOnce();
}

void EndAtOnce() {
  // The hold is the main thread's: another thread leaves the end to AllowEndAtOnce.
  if ((end_state.fetch_or(DUE) & HELD) == 0 || OnMainThread()) EndNow();
  for (;;) pause();
}

void DeferEndAtOnce() {
  // An end already on its way is let come: the write must not begin.
  if (end_state.fetch_or(HELD) & DUE) {
    for (;;) pause();
  }
}

void AllowEndAtOnce() {
  if (end_state.fetch_and(~HELD) & DUE) EndNow();
}

void RemoveIfEndedAtOnce(const char* path) {
  have_leftover.store(false);
  if (!path || std::strlen(path) >= sizeof leftover) return;
  std::memcpy(leftover, path, std::strlen(path) + 1);
  have_leftover.store(true);
}
