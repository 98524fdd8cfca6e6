// mixer.cpp -- voices on channels, summed with their volumes and saturated to 16 bits; the one
// mixer the sound output pulls from.
#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int CHUNK = 512;  // frames summed at a time, on the stack

int16_t Saturate(float v) {
  long s = std::lrintf(v);
  if (s > 32767) return 32767;
  if (s < -32768) return -32768;
  return int16_t(s);
}

}  // namespace

Mixer::Mixer() {
  pending_.reserve(16);
  taken_.reserve(16);
  voices_.reserve(16);
}

void Mixer::Play(uint64_t channel, std::shared_ptr<const TSound> sound, float volume) {
  std::lock_guard<std::mutex> hold(lock_);
  // A later play on a channel cuts an earlier one before it is heard: keep only the later.
  for (Request& r : pending_) {
    if (r.kind == Kind::Play && r.channel == channel) {
      r.sound = std::move(sound);
      r.volume = volume;
      return;
    }
  }
  pending_.push_back(Request{Kind::Play, channel, std::move(sound), volume});
}

void Mixer::SetVolume(uint64_t channel, float volume) {
  std::lock_guard<std::mutex> hold(lock_);
  pending_.push_back(Request{Kind::Volume, channel, nullptr, volume});
}

void Mixer::Clear() {
  std::lock_guard<std::mutex> hold(lock_);
  pending_.clear();
  taken_.clear();
  voices_.clear();
}

void Mixer::Take(Request& request) {
  auto voice = std::find_if(voices_.begin(), voices_.end(),
                            [&](const Voice& v) { return v.channel == request.channel; });
  if (request.kind == Kind::Volume) {
    if (voice != voices_.end()) voice->volume = request.volume;
    return;
  }
  if (!request.sound || request.sound->Frames() == 0) {
    if (voice != voices_.end()) voices_.erase(voice);
    return;
  }
  if (voice == voices_.end()) {
    voices_.push_back(Voice{request.channel, std::move(request.sound), 0, request.volume});
  } else {
    voice->sound = std::move(request.sound);
    voice->pos = 0;
    voice->volume = request.volume;
  }
}

bool Mixer::Add(Voice& voice, float* acc, int frames) {
  const TSound& sound = *voice.sound;
  const size_t length = sound.Frames();
  const int16_t* samples = sound.samples.data();
  const float volume = voice.volume;
  while (frames > 0) {
    if (voice.pos >= length) {
      if (!sound.loop) return false;
      voice.pos = 0;
    }
    const int n = int(std::min<size_t>(size_t(frames), length - voice.pos));
    if (sound.channels == 1) {
      const int16_t* from = samples + voice.pos;
      for (int i = 0; i < n; i++) {
        const float v = float(from[i]) * volume;
        acc[2 * i] += v;
        acc[2 * i + 1] += v;
      }
    } else {
      const int16_t* from = samples + 2 * voice.pos;
      for (int i = 0; i < 2 * n; i++) acc[i] += float(from[i]) * volume;
    }
    voice.pos += size_t(n);
    acc += 2 * n;
    frames -= n;
  }
  return sound.loop || voice.pos < length;
}

void Mixer::Mix(int16_t* out, int frames) {
  const uint64_t given = uint64_t(std::max(frames, 0));
  // Never waits for the main thread, which may allocate under the lock (and may never let go, when
  // memory runs out there): requests it holds meanwhile are taken at the next pull.
  if (lock_.try_lock()) {
    taken_.swap(pending_);
    lock_.unlock();
  }
  for (Request& r : taken_) Take(r);
  taken_.clear();

  float acc[2 * CHUNK];
  while (frames > 0) {
    const int n = std::min(frames, CHUNK);
    std::fill(acc, acc + 2 * n, 0.0f);
    for (auto v = voices_.begin(); v != voices_.end();) {
      if (Add(*v, acc, n)) {
        ++v;
      } else {
        v = voices_.erase(v);
      }
    }
    for (int i = 0; i < 2 * n; i++) out[i] = Saturate(acc[i]);
    out += 2 * n;
    frames -= n;
  }
  mixed_.fetch_add(given, std::memory_order_release);
}

Mixer& SoundMixer() {
  // Never destroyed: an audio thread may pull from it until the process is gone.
  static Mixer* mixer = new Mixer;
  return *mixer;
}
