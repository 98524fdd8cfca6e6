// codec.h -- what the sound decoders share: the decoded form, the total it is charged to, the
// writer that brings it to the mixer's rate, the limits and the refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/resample.h"

// A share of MAXSOUNDTOTALBYTES, held while the samples it counts are: given back when it goes.
class SoundCharge {
 public:
  SoundCharge() = default;
  ~SoundCharge();
  SoundCharge(SoundCharge&& other) noexcept;
  SoundCharge& operator=(SoundCharge&& other) noexcept;
  SoundCharge(const SoundCharge&) = delete;
  SoundCharge& operator=(const SoundCharge&) = delete;

  // Makes the share bytes; false, the share unchanged, when the total would pass the limit.
  bool Set(size_t bytes);
  size_t Bytes() const { return bytes_; }

 private:
  size_t bytes_ = 0;
};

struct DecodedSound {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;              // 1 or 2
  int rate = 0;                  // frames a second
  SoundCharge charge;            // the samples' share of the total, room to grow included
};

constexpr char NOTASOUND[] = "not a sound this game can read";

// Limits, far above any sound the game needs and within what memory holds comfortably: a file of
// more bytes is refused by its size before it is read; a sound longer than MAXSOUNDSECONDS (at
// most 318 MB once brought to 44100 Hz stereo) is refused by its header where that tells its
// length, and otherwise as soon as decoding passes it. Sample rates above MAXSOUNDRATE are
// taken for damage. Every decoded sound held at once, and those decoding, take at most
// MAXSOUNDTOTALBYTES of samples between them (two sounds of 30 minutes in stereo fit); the
// sound that would pass it is refused as soon as its samples would.
constexpr long long MAXSOUNDBYTES = 512LL << 20;
constexpr long MAXSOUNDSECONDS = 30 * 60;
constexpr long MAXSOUNDRATE = 192000;
constexpr long long MAXSOUNDTOTALBYTES = 640LL << 20;

// "is longer than 30 minutes": the refusal of a sound past MAXSOUNDSECONDS.
std::string SoundTooLong();
// "takes the sounds loaded past 640 MiB": the refusal of a sound past MAXSOUNDTOTALBYTES.
std::string SoundsTooMuch();

// Where a decoder puts what it decodes, a stretch at a time: brought at once to 44100 Hz into
// out's samples, whose room is charged to the total before it is taken (growing, the old room
// and the new both count).
class SoundWriter {
 public:
  explicit SoundWriter(DecodedSound& out) : out_(out) {}

  // The stream's channels (1 or 2) and rate, and the frames it says it holds (0: it does not
  // say), for which room is taken when the total has it.
  void Begin(int channels, int rate, uint64_t expected);
  // frames frames of interleaved samples at the stream's rate. False, why set, past the total.
  bool Put(const int16_t* samples, size_t frames, std::string& why);
  // The stream has ended. False, why set, past the total.
  bool End(std::string& why);

 private:
  bool Room(uint64_t samples);

  DecodedSound& out_;
  std::unique_ptr<Resampler> resampler_;
};

// "" for a stream of channels at rate frames a second that the game can play; otherwise its
// refusal: "is neither mono nor stereo", "has an unusable sample rate" (none, or above
// MAXSOUNDRATE).
std::string FormatFault(long channels, long rate);
