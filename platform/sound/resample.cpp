// resample.cpp -- linear interpolation between sample rates, in exact integer steps.
#include "platform/sound/resample.h"

Resampler::Resampler(int channels, int from, int to)
    : channels_(size_t(channels)),
      from_(uint64_t(from)),
      to_(uint64_t(to)),
      step_(uint64_t(from) / uint64_t(to)),
      rest_(uint64_t(from) % uint64_t(to)),
      half_(to / 2),
      last_(size_t(channels), 0) {}

void Resampler::Emit(const int16_t* a, const int16_t* b, std::vector<int16_t>& out) {
  const int64_t to = int64_t(to_);
  for (size_t c = 0; c < channels_; c++) {
    const int64_t num = int64_t(a[c]) * to + (int64_t(b[c]) - a[c]) * int64_t(frac_);
    // Round half away from zero.
    const int64_t v = num >= 0 ? (num + half_) / to : -((-num + half_) / to);
    out.push_back(int16_t(v));
  }
  made_++;
  // Output frame j lies at input position j * from / to.
  at_ += step_;
  frac_ += rest_;
  if (frac_ >= to_) {
    frac_ -= to_;
    at_++;
  }
}

uint64_t Resampler::Adds(uint64_t frames) const {
  if (frames == 0) return 0;
  if (from_ == to_) return frames;
  // Frame j goes out once the input holds frame floor(j * from / to) + 1.
  const uint64_t seen = seen_ + frames;
  return (seen - 1) * to_ / from_ + ((seen - 1) * to_ % from_ != 0) - made_;
}

uint64_t Resampler::Finishes() const {
  if (from_ == to_) return 0;
  return (seen_ * to_ + from_ - 1) / from_ - made_;
}

void Resampler::Add(const int16_t* in, size_t frames, std::vector<int16_t>& out) {
  if (frames == 0) return;
  const uint64_t first = seen_;  // the input frame in[0] is
  seen_ += frames;
  if (from_ == to_) {
    out.insert(out.end(), in, in + frames * channels_);
    made_ += frames;
  } else {
    // Each frame waits for the input frame after its own; the one before this stretch is last_.
    while (at_ + 1 < seen_) {
      const int16_t* a = at_ >= first ? in + (at_ - first) * channels_ : last_.data();
      Emit(a, in + (at_ + 1 - first) * channels_, out);
    }
  }
  last_.assign(in + (frames - 1) * channels_, in + frames * channels_);
}

void Resampler::Finish(std::vector<int16_t>& out) {
  if (from_ == to_) return;
  // The frames left all lie at the last input frame, which holds.
  for (uint64_t left = Finishes(); left > 0; left--) Emit(last_.data(), last_.data(), out);
}

std::vector<int16_t> Resample(const std::vector<int16_t>& in, int channels, int from, int to) {
  if (channels <= 0 || from <= 0 || to <= 0) return {};
  const size_t ch = size_t(channels);
  const uint64_t frames = in.size() / ch;
  std::vector<int16_t> out;
  out.reserve(size_t((frames * uint64_t(to) + uint64_t(from) - 1) / uint64_t(from)) * ch);
  Resampler resampler(channels, from, to);
  resampler.Add(in.data(), size_t(frames), out);
  resampler.Finish(out);
  return out;
}
