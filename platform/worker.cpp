// worker.cpp -- work on a thread of its own, or on the caller when no thread can be made.
#include "platform/worker.h"

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

#include "platform/backend.h"
#include "platform/loaderror.h"
#include "platform/signals.h"

struct Worker::State {
  std::function<void()> work;
  pthread_t thread{};
  bool on_thread = false;
  std::mutex lock;
  std::condition_variable ended_changed;
  bool ended = false;
};

namespace {

// How often a waiting main thread looks for a signal and at its display.
constexpr auto WAITSTEP = std::chrono::milliseconds(5);
// How long workers have to give up for a pending signal before the wait takes it anyway.
constexpr auto GIVEUPTIME = std::chrono::milliseconds(100);

void* RunWork(void* opaque) {
  Worker::State& state = *static_cast<Worker::State*>(opaque);
  state.work();
  {
    std::lock_guard<std::mutex> hold(state.lock);
    state.ended = true;
  }
  state.ended_changed.notify_all();
  return nullptr;
}

// What the waiting main thread does at each step: it lets the backend see whether the display
// has gone, and takes a signal that the workers have had their time to give up for.
class Watch {
 public:
  void Step() {
    CurrentBackend().WatchDisplay();
    if (!ExitBegun()) return;
    const auto now = std::chrono::steady_clock::now();
    if (!begun_) {
      begun_ = true;
      since_ = now;
    } else if (now - since_ >= GIVEUPTIME) {
      ExitIfSignalled();
    }
  }

 private:
  bool begun_ = false;
  std::chrono::steady_clock::time_point since_;
};

void WaitForStates(Worker::State* const* states, size_t count) {
  const bool main = OnMainThread();
  Watch watch;
  for (size_t i = 0; i < count; i++) {
    Worker::State* state = states[i];
    if (!state || !state->on_thread) continue;
    if (main) {
      std::unique_lock<std::mutex> hold(state->lock);
      while (!state->ended) {
        hold.unlock();
        watch.Step();
        hold.lock();
        if (!state->ended) state->ended_changed.wait_for(hold, WAITSTEP);
      }
    }
    pthread_join(state->thread, nullptr);
    state->on_thread = false;
  }
}

}  // namespace

Worker::Worker(std::function<void()> work) : state_(std::make_unique<State>()) {
  state_->work = std::move(work);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, WORKERSTACKBYTES);
  const int made = pthread_create(&state_->thread, &attr, RunWork, state_.get());
  pthread_attr_destroy(&attr);
  if (made == 0) {
    state_->on_thread = true;
    return;
  }
  // No thread to be had (a limit on processes, or no memory for a stack): the work is done here.
  const std::string kept = LoadError();
  state_->work();
  state_->ended = true;
  SetLoadError(kept);
}

Worker::Worker() = default;

Worker::~Worker() {
  Wait();
}

Worker::Worker(Worker&& other) noexcept : state_(std::move(other.state_)) {}

Worker& Worker::operator=(Worker&& other) noexcept {
  if (this != &other) {
    Wait();
    state_ = std::move(other.state_);
  }
  return *this;
}

bool Worker::OnThread() const {
  return state_ && state_->on_thread;
}

void Worker::Wait() {
  State* state = state_.get();
  WaitForStates(&state, 1);
}

void WaitForWorkers(std::vector<Worker>& workers) {
  std::vector<Worker::State*> states;
  states.reserve(workers.size());
  for (Worker& worker : workers) states.push_back(worker.state_.get());
  WaitForStates(states.data(), states.size());
}
