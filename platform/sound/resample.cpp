// resample.cpp -- linear interpolation between sample rates, in exact integer steps.
#include "platform/sound/resample.h"

#include <cstddef>

std::vector<int16_t> Resample(const std::vector<int16_t>& in, int channels, int from, int to) {
  if (channels <= 0 || from <= 0 || to <= 0) return {};
  const size_t ch = size_t(channels);
  const uint64_t frames = in.size() / ch;
  if (from == to) return std::vector<int16_t>(in.begin(), in.begin() + ptrdiff_t(frames * ch));
  const uint64_t outframes = (frames * uint64_t(to) + uint64_t(from) - 1) / uint64_t(from);
  std::vector<int16_t> out(outframes * ch);
  // Output frame j lies at input position j * from / to: frame i = floor of that, plus the
  // fraction frac / to toward frame i + 1 (the last frame holds).
  uint64_t i = 0, frac = 0;
  const uint64_t step = uint64_t(from) / uint64_t(to), rest = uint64_t(from) % uint64_t(to);
  const int64_t half = to / 2;
  for (uint64_t j = 0; j < outframes; j++) {
    const int16_t* a = &in[i * ch];
    const int16_t* b = i + 1 < frames ? a + ch : a;
    for (size_t c = 0; c < ch; c++) {
      const int64_t num = int64_t(a[c]) * to + (int64_t(b[c]) - a[c]) * int64_t(frac);
      // Round half away from zero.
      const int64_t v = num >= 0 ? (num + half) / to : -((-num + half) / to);
      out[j * ch + c] = int16_t(v);
    }
    i += step;
    frac += rest;
    if (frac >= uint64_t(to)) {
      frac -= uint64_t(to);
      i++;
    }
  }
  return out;
}
