// resample.h -- linear interpolation between sample rates, whole or a stretch at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Interleaved samples brought from one rate to another by linear interpolation; the result has
// ceil(frames * to / from) frames and starts at the first input frame.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int channels, int from, int to);

// The same a stretch of input at a time, each output frame given as soon as the input settles
// it: fed the same frames, it gives exactly what Resample gives. channels 1 or 2, rates above 0.
class Resampler {
 public:
  Resampler(int channels, int from, int to);

  // Appends to out the output frames that frames more input frames settle.
  void Add(const int16_t* in, size_t frames, std::vector<int16_t>& out);
  // Appends the output frames left once the input has ended, the last input frame held.
  void Finish(std::vector<int16_t>& out);

  // The output frames that Add appends for frames more input frames, and that Finish appends.
  uint64_t Adds(uint64_t frames) const;
  uint64_t Finishes() const;

 private:
  void Emit(const int16_t* a, const int16_t* b, std::vector<int16_t>& out);

  size_t channels_;
  uint64_t from_, to_, step_, rest_;
  int64_t half_;
  uint64_t seen_ = 0;  // input frames given
  uint64_t made_ = 0;  // output frames given
  // Output frame made_ lies at input frame at_, plus frac_ / to_ of the way to the next.
  uint64_t at_ = 0, frac_ = 0;
  std::vector<int16_t> last_;  // the last input frame given
};
