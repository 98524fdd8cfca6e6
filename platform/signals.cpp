// signals.cpp -- exit signals noted by their handler and taken on the main thread, with a
// deadline for a main thread that never comes round.
#include "platform/signals.h"

#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "platform/backend.h"

namespace {

// Written by the handler, read by any thread: a lock-free atomic is safe in both.
std::atomic<int> pending_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler needs a lock-free flag");

std::atomic<bool> at_once{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs a lock-free flag");

std::atomic<bool> handled{false};
std::atomic<bool> main_known{false};  // set once main_thread holds the main thread
std::atomic<bool> exiting{false};
pthread_t main_thread;

// The deadline: a POSIX timer that raises a signal of its own, or where none can be made, alarm.
timer_t deadline;
bool have_deadline = false;

// The process's processor time, to tell a process that works its way to the main thread's next
// TakeSignal (the main thread computing, or waiting for workers that give up) from one whose main
// thread is stuck in a call: until the signal is taken, the first has its deadline put off, up to
// MAXPUTOFFS times; once exit has begun, the deadline holds.
constexpr int MAXPUTOFFS = 10;
timespec used_at_arming{};  // only the handlers touch it
int put_offs = 0;

long long Nanos(const timespec& t) {
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void ArmDeadline() {
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used_at_arming);
  if (have_deadline) {
    struct itimerspec when {};
    when.it_value.tv_sec = DEADLINEMS / 1000;
    when.it_value.tv_nsec = long(DEADLINEMS % 1000) * 1000000L;
    timer_settime(deadline, 0, &when, nullptr);
  } else {
    alarm(1);  // to the second only: the deadline is at most a second late
  }
}

void OnDeadline(int) {
  const int sig = pending_signal.load();
  if (sig == 0) return;
  timespec used{};
  if (!exiting.load() && put_offs < MAXPUTOFFS &&
      clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used) == 0 &&
      Nanos(used) - Nanos(used_at_arming) > DEADLINEMS * 100000LL) {
    // A tenth of the time on the processor: it works, and reaches its next step.
    put_offs++;
    ArmDeadline();
    return;
  }
  _exit(128 + sig);
}

void OnSignal(int sig) {
  if (at_once.load()) _exit(128 + sig);
  int none = 0;
  // A second signal means the main thread did not come round in time: end at once.
  if (!pending_signal.compare_exchange_strong(none, sig)) _exit(128 + sig);
  ArmDeadline();
}

void MakeDeadline() {
  // A realtime signal, so that SIGALRM stays free for whoever else wants it.
  struct sigevent event {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMIN;
  have_deadline = timer_create(CLOCK_MONOTONIC, &event, &deadline) == 0;
  const int deadline_signal = have_deadline ? SIGRTMIN : SIGALRM;
  struct sigaction action {};
  action.sa_handler = OnDeadline;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(deadline_signal, &action, nullptr);
}

}  // namespace

void HandleSignals() {
  if (handled.exchange(true)) return;
  main_thread = pthread_self();
  main_known.store(true);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
  MakeDeadline();
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
}

bool OnMainThread() {
  return main_known.load() && pthread_equal(pthread_self(), main_thread);
}

int PendingSignal() {
  return pending_signal.load();
}

void TakeSignal() {
  const int sig = pending_signal.load();
  if (sig == 0 || !OnMainThread()) return;
  // Once: the exit handlers that run from here never exit again.
  if (exiting.exchange(true)) return;
  std::exit(128 + sig);
}

void ExitStarts() {
  exiting.store(true);
}

bool ExitStarted() {
  return exiting.load();
}

void EndAtOnceOnSignal() {
  at_once.store(true);
}

bool SignalStops() {
  TakeSignal();
  // Loads still going as the process ends give up too, rather than hold up its exit handlers.
  return PendingSignal() != 0 || ExitStarted();
}
