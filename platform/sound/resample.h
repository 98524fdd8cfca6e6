// resample.h -- linear interpolation between sample rates.
#pragma once

#include <cstdint>
#include <vector>

// Interleaved samples brought from one rate to another by linear interpolation; the result has
// ceil(frames * to / from) frames and starts at the first input frame.
std::vector<int16_t> Resample(const std::vector<int16_t>& in, int channels, int from, int to);
