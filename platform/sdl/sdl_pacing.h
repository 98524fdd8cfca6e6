// sdl_pacing.h -- the clock that keeps presented frames to the display's rate where the
// vertical blank does not (no swap interval, or a faster screen).
#pragma once

#include <cstdint>

class FramePacer {
 public:
  // period_us: the frame period. slack_us: a frame handed over within slack of its time counts
  // as on time, since the vertical blank paced it (0 where there is no swap interval).
  void Start(int64_t period_us, int64_t slack_us);

  // now_us: the clock just after a frame was handed over. Gives how long to wait before the
  // next frame begins. A frame that is on time or late gives 0 and the schedule starts again
  // from it: nothing catches up.
  int64_t Presented(int64_t now_us);

 private:
  int64_t period_us_ = 0;
  int64_t slack_us_ = 0;
  int64_t last_us_ = 0;
  bool started_ = false;
};
