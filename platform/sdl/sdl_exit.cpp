// sdl_exit.cpp -- signals taken on the main thread, with an alarm as the backstop.
#include "platform/sdl/sdl_exit.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

// Set by the handler of SIGINT, SIGTERM and SIGHUP; the main thread ends the process at its
// next call into the backend (each frame makes several).
volatile sig_atomic_t pending_signal = 0;

void OnSignal(int sig) {
  if (pending_signal) _exit(128 + sig);
  pending_signal = sig;
  // Should the main thread not come round, SIGALRM's default action ends the process.
  alarm(2);
}

}  // namespace

void HandleExits(void (*shutdown)()) {
  static bool handled = false;
  if (handled) return;
  handled = true;
  std::atexit(shutdown);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

void TakeSignal() {
  if (pending_signal) std::exit(128 + pending_signal);
}
