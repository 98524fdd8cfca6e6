// worker.h -- work the platform runs on a thread of its own, and the wait for it, which on the
// main thread takes exit signals and watches the display.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// The stack each worker thread is made with, whatever the process's limit on stacks says: the
// decoders' bounds are computed for it (a Vorbis codebook is sorted on the stack).
constexpr size_t WORKERSTACKBYTES = size_t(8) << 20;

// A piece of work on a thread of its own, made with pthread_create so that a thread that cannot
// be made throws nothing: the work then runs on the calling thread at once, before the
// constructor returns, and that thread's LoadError is left as it was. Made, waited for and
// destroyed on one thread.
class Worker {
 public:
  Worker();  // holds no work
  explicit Worker(std::function<void()> work);
  // Waits for the work (Wait).
  ~Worker();
  Worker(Worker&& other) noexcept;
  // Waits for the work held before taking other's.
  Worker& operator=(Worker&& other) noexcept;
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  // True while the work has a thread of its own not yet waited for; false once waited for, and
  // when it ran on the caller.
  bool OnThread() const;
  // Waits for the work to end, as WaitForWorkers.
  void Wait();

  struct State;  // in worker.cpp

 private:
  friend void WaitForWorkers(std::vector<Worker>& workers);
  std::unique_ptr<State> state_;
};

// Waits until the work of every worker has ended. On the main thread (signals.h) the wait goes in
// steps of a few milliseconds, and at each it lets the backend notice a display that has gone
// (Backend::WatchDisplay); once an exit signal has come, the workers have up to about 100 ms to
// give up (they see WayOutStops()) before ExitIfSignalled ends the process, whether they have or
// not. On any other thread, a plain wait.
void WaitForWorkers(std::vector<Worker>& workers);
