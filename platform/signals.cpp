// signals.cpp -- exit signals noted by their handler and taken on the main thread.
#include "platform/signals.h"

#include <pthread.h>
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
pthread_t main_thread;

void OnSignal(int sig) {
  if (at_once.load()) _exit(128 + sig);
  int none = 0;
  // A second signal means the main thread did not come round in time: end at once.
  if (!pending_signal.compare_exchange_strong(none, sig)) _exit(128 + sig);
}

}  // namespace

void HandleSignals() {
  if (handled.exchange(true)) return;
  main_thread = pthread_self();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
}

int PendingSignal() {
  return pending_signal.load();
}

void TakeSignal() {
  static std::atomic<bool> taken{false};
  const int sig = pending_signal.load();
  if (sig == 0 || !handled.load() || !pthread_equal(pthread_self(), main_thread)) return;
  // Once: the exit handlers that run from here never exit again.
  if (taken.exchange(true)) return;
  std::exit(128 + sig);
}

void EndAtOnceOnSignal() {
  at_once.store(true);
}

bool SignalStops() {
  TakeSignal();
  return PendingSignal() != 0;
}
