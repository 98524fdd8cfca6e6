// sdl_pacing.cpp -- frame pacing by the clock.
#include "platform/sdl/sdl_pacing.h"

void FramePacer::Start(int64_t period_us, int64_t slack_us) {
  period_us_ = period_us;
  slack_us_ = slack_us;
  started_ = false;
}

int64_t FramePacer::Presented(int64_t now_us) {
  // The first frame, or a period of zero or less, only records now and asks for no wait.
  if (!started_ || period_us_ <= 0) {
    started_ = true;
    last_us_ = now_us;
    return 0;
  }
  int64_t due = last_us_ + period_us_;
  if (now_us >= due - slack_us_) {
    last_us_ = now_us;
    return 0;
  }
  // Early frames wait out the rest of the period. Example: period 16667 at last+10000 waits 6667,
  // and due becomes the new last.
  last_us_ = due;
  return due - now_us;
}
