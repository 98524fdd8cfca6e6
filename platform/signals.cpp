// signals.cpp -- exit signals noted by their handler and taken on the main thread, with a
// deadline for a main thread that never comes round; the way out.
#include "platform/signals.h"

#include <limits.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/backend.h"

namespace {

// Written by the handlers, on whichever thread a signal lands, and read by any thread: lock-free
// atomics are safe in both.
std::atomic<int> pending_signal{0};
std::atomic<bool> at_once{false};
std::atomic<bool> exiting{false};
// The process's processor time when the deadline was armed, and whether it has been put off.
std::atomic<long long> used_at_arming{0};
std::atomic<bool> put_off{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
                  std::atomic<long long>::is_always_lock_free,
              "the handlers need lock-free state");

std::atomic<bool> handled{false};
std::atomic<bool> main_known{false};  // set once main_thread holds the main thread
pthread_t main_thread;

// The deadline: a POSIX timer that raises a signal of its own, or where none can be made, alarm.
// Made before the handlers are installed, and only read after.
timer_t deadline;
bool have_deadline = false;

// The file an immediate end removes: written by the main thread with have_leftover clear.
char leftover[PATH_MAX];
std::atomic<bool> have_leftover{false};

[[noreturn]] void EndNow(int status) {
  if (have_leftover.load()) unlink(leftover);
  _exit(status);
}

// Nanoseconds of processor time the whole process has used; -1 unknown.
long long ProcessNanos() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return -1;
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

void Arm(int ms) {
  struct itimerspec when {};
  when.it_value.tv_sec = ms / 1000;
  when.it_value.tv_nsec = long(ms % 1000) * 1000000L;
  timer_settime(deadline, 0, &when, nullptr);
}

// Both handlers keep errno for the code they interrupt.
void OnDeadline(int) {
  const int saved = errno;
  const int sig = pending_signal.load();
  if (sig == 0) return;
  // A tenth of the time on the processor: the main thread works, and reaches its next step.
  const long long used = ProcessNanos();
  if (!exiting.load() && have_deadline && used >= 0 &&
      used - used_at_arming.load() > DEADLINEMS * 100000LL && !put_off.exchange(true)) {
    Arm(LATESTMS - DEADLINEMS);
    errno = saved;
    return;
  }
  EndNow(128 + sig);
}

void OnSignal(int sig) {
  const int saved = errno;
  if (at_once.load()) EndNow(128 + sig);
  int none = 0;
  // A second signal means the main thread did not come round in time: end at once.
  if (!pending_signal.compare_exchange_strong(none, sig)) EndNow(128 + sig);
  used_at_arming.store(ProcessNanos());
  if (have_deadline)
    Arm(DEADLINEMS);
  else
    alarm(1);  // to the second only
  errno = saved;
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
  ExitProcess(128 + sig);
}

void ExitProcess(int status) {
  ExitStarts();
  std::fflush(stdout);
  std::quick_exit(status);
}

void AtEveryExit(void (*handler)()) {
  std::at_quick_exit(handler);
  std::atexit(handler);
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

void RemoveIfEndedAtOnce(const char* path) {
  have_leftover.store(false);
  if (!path || std::strlen(path) >= sizeof leftover) return;
  std::memcpy(leftover, path, std::strlen(path) + 1);
  have_leftover.store(true);
}
