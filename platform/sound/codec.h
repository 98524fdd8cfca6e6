// codec.h -- what the sound decoders share: the decoded form, the limits and the refusals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;              // 1 or 2
  int rate = 0;                  // frames a second
};

constexpr char NOTASOUND[] = "not a sound this game can read";

// Limits, far above any sound the game needs and within what memory holds comfortably: a file of
// more bytes is refused by its size before it is read; a sound longer than MAXSOUNDSECONDS (at
// most 318 MB once brought to 44100 Hz stereo) is refused by its header where that tells its
// length, and otherwise as soon as decoding passes it. Sample rates above MAXSOUNDRATE are
// taken for damage.
constexpr long long MAXSOUNDBYTES = 512LL << 20;
constexpr long MAXSOUNDSECONDS = 30 * 60;
constexpr long MAXSOUNDRATE = 192000;

// "is longer than 30 minutes": the refusal of a sound past MAXSOUNDSECONDS.
std::string SoundTooLong();

// "" for a stream of channels at rate frames a second that the game can play; otherwise its
// refusal: "is neither mono nor stereo", "has an unusable sample rate" (none, or above
// MAXSOUNDRATE).
std::string FormatFault(long channels, long rate);
