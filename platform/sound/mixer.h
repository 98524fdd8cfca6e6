// mixer.h -- the software mixer: sounds playing on channels, summed into 44100 Hz 16-bit stereo.
//
// The main thread hands play and volume requests over through a short critical section; the
// audio thread takes them at the start of its next pull where the main thread is not inside it
// (else at the pull after), so a request is heard within a device buffer or two, and neither
// thread ever waits for the other's mixing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/backend.h"
#include "platform/sound/sound.h"

class Mixer : public AudioSource {
 public:
  Mixer();

  // Main thread. Stops what the channel plays and starts sound from its first frame at
  // volume; a null sound only stops. The voice holds the sound while it plays.
  void Play(uint64_t channel, std::shared_ptr<const TSound> sound, float volume);
  // Main thread. The volume of what the channel plays now.
  void SetVolume(uint64_t channel, float volume);
  // Drops every voice and pending request. Only while nothing pulls (no device open).
  void Clear();

  // Audio thread (or a test, without a device): the next frames of output.
  void Mix(int16_t* out, int frames) override;
  // Audio thread: sounds playing after the last pull.
  int Voices() const { return int(voices_.size()); }
  // Any thread: frames of output given since the mixer was made.
  uint64_t Mixed() const { return mixed_.load(std::memory_order_acquire); }

 private:
  enum class Kind { Play, Volume };
  struct Request {
    Kind kind;
    uint64_t channel;
    std::shared_ptr<const TSound> sound;
    float volume;
  };
  struct Voice {
    uint64_t channel;
    std::shared_ptr<const TSound> sound;
    size_t pos;  // next frame
    float volume;
  };

  void Take(Request& request);
  // Adds up to frames frames of voice into acc (interleaved stereo); false once it has ended.
  static bool Add(Voice& voice, float* acc, int frames);

  std::mutex lock_;
  std::vector<Request> pending_;  // guarded by lock_
  std::vector<Request> taken_;    // audio thread only, like voices_
  std::vector<Voice> voices_;
  std::atomic<uint64_t> mixed_{0};
};

// The one mixer the sound output pulls from; it lives until the process ends.
Mixer& SoundMixer();
