// codec.cpp -- what the sound decoders share: the total of decoded sound, the writer, the
// refusals.
#include "platform/sound/codec.h"

#include <algorithm>
#include <atomic>

#include "platform/backend.h"

namespace {

// Bytes of samples that every charge holds between them. Any thread.
std::atomic<uint64_t> charged{0};

}  // namespace

SoundCharge::~SoundCharge() {
  Set(0);
}

SoundCharge::SoundCharge(SoundCharge&& other) noexcept : bytes_(other.bytes_) {
  other.bytes_ = 0;
}

SoundCharge& SoundCharge::operator=(SoundCharge&& other) noexcept {
  if (this != &other) {
    Set(0);
    bytes_ = other.bytes_;
    other.bytes_ = 0;
  }
  return *this;
}

bool SoundCharge::Set(size_t bytes) {
  if (bytes <= bytes_) {
    charged.fetch_sub(bytes_ - bytes);
  } else {
    const uint64_t more = bytes - bytes_;
    uint64_t now = charged.load();
    do {
      if (now + more > uint64_t(MAXSOUNDTOTALBYTES)) return false;
    } while (!charged.compare_exchange_weak(now, now + more));
  }
  bytes_ = bytes;
  return true;
}

std::string SoundTooLong() {
  return "is longer than " + std::to_string(MAXSOUNDSECONDS / 60) + " minutes";
}

std::string SoundsTooMuch() {
  return "takes the sounds loaded past " + std::to_string(MAXSOUNDTOTALBYTES >> 20) + " MiB";
}

bool SoundWriter::Room(uint64_t samples) {
  std::vector<int16_t>& v = out_.samples;
  if (v.capacity() - v.size() >= samples) return true;
  const uint64_t need = v.size() + samples;
  if (need > v.max_size()) return false;
  // Half as much again, for the stretches to come, or where the total has no room for that,
  // what this stretch needs. While the samples move, the old room and the new both count.
  const uint64_t old_bytes = v.capacity() * sizeof(int16_t);
  uint64_t want = std::max<uint64_t>(need, v.capacity() + v.capacity() / 2);
  if (!out_.charge.Set(size_t(old_bytes + want * sizeof(int16_t)))) {
    want = need;
    if (!out_.charge.Set(size_t(old_bytes + want * sizeof(int16_t)))) return false;
  }
  v.reserve(size_t(want));
  out_.charge.Set(v.capacity() * sizeof(int16_t));
  return true;
}

void SoundWriter::Begin(int channels, int rate, uint64_t expected) {
  out_.samples.clear();
  out_.channels = channels;
  out_.rate = MIXRATE;
  resampler_ = std::make_unique<Resampler>(channels, rate, MIXRATE);
  // The stream's word may overstate it: without room for it, the samples grow as they come.
  const uint64_t frames = (expected * MIXRATE + uint64_t(rate) - 1) / uint64_t(rate);
  if (expected > 0) Room(frames * uint64_t(channels));
}

bool SoundWriter::Put(const int16_t* samples, size_t frames, std::string& why) {
  if (!Room(resampler_->Adds(frames) * uint64_t(out_.channels))) {
    why = SoundsTooMuch();
    return false;
  }
  resampler_->Add(samples, frames, out_.samples);
  return true;
}

bool SoundWriter::End(std::string& why) {
  if (!Room(resampler_->Finishes() * uint64_t(out_.channels))) {
    why = SoundsTooMuch();
    return false;
  }
  resampler_->Finish(out_.samples);
  // Room the stream's word promised and its samples did not fill is given back.
  std::vector<int16_t>& v = out_.samples;
  if (v.capacity() - v.size() > v.size() / 8 + 4096) {
    if (out_.charge.Set((v.capacity() + v.size()) * sizeof(int16_t))) v.shrink_to_fit();
    out_.charge.Set(v.capacity() * sizeof(int16_t));
  }
  return true;
}

std::string FormatFault(long channels, long rate) {
  if (channels != 1 && channels != 2) return "is neither mono nor stereo";
  if (rate <= 0 || rate > MAXSOUNDRATE) return "has an unusable sample rate";
  return "";
}
