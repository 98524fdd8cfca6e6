// sound.h -- sounds, channels and playback through the software mixer.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct TSound;    // decoded samples, 44100 Hz 16-bit, with a loop flag
struct TChannel;  // plays one sound at a time, at its volume

constexpr int SOUND_LOOP = 1;

// Decodes the file at path whole (recognised by content: Ogg Vorbis or WAV, mono or stereo, at
// any rate, brought to 44100 Hz; limits in sounddecode.h); flags SOUND_LOOP loops it. The sound
// holds its samples' share of the total of decoded sound until it goes. Null, with LoadError
// saying why, when the file is missing, not a regular file, too large, cannot be decoded or
// would pass the total. Starts the sound output unless it runs.
std::shared_ptr<TSound> LoadSound(const std::string& path, int flags = 0);

// One file for LoadSounds: what to load, and what came of it.
struct SoundFile {
  std::string path;
  int flags = 0;
  std::shared_ptr<TSound> sound;  // null when the file could not be loaded,
  std::string why;                // and then why
};

// Sound files loading side by side, each as LoadSound loads it, on up to one worker thread per
// core. Made and finished on the main thread; LoadError is left as it was. Which file takes the
// sounds past their total (sounddecode.h) is as when they load one after the other in order.
class SoundBatch {
 public:
  // Starts the sound output unless it runs, and the loads; returns at once.
  explicit SoundBatch(std::vector<SoundFile> files);
  // Waits for every load.
  ~SoundBatch();
  SoundBatch(const SoundBatch&) = delete;
  SoundBatch& operator=(const SoundBatch&) = delete;

  // Waits for every load and gives the files in the order they were given, each with its sound
  // or why it has none. An exit signal gives the loads up within milliseconds (signals.h) and is
  // taken here.
  std::vector<SoundFile>& Finish();

 private:
  std::vector<SoundFile> files_;
  std::vector<std::thread> workers_;
  std::atomic<size_t> next_{0};
};

// A sound made from interleaved samples (channels 1 or 2) at rate Hz, brought to 44100 Hz.
std::shared_ptr<TSound> CreateSound(const std::vector<int16_t>& samples, int channels, int rate,
                                    int flags = 0);

// A new channel at full volume.
std::shared_ptr<TChannel> AllocChannel();

// The channel's volume (1.0 full, 0 silent): for the sound it plays now and every one after.
void SetChannelVolume(const std::shared_ptr<TChannel>& channel, float volume);

// Stops what channel plays and starts sound from its beginning at the channel's volume; with no
// channel, plays sound on a fresh channel at full volume. Returns at once; gives the channel. A
// null sound only stops what the channel plays.
std::shared_ptr<TChannel> PlaySound(const std::shared_ptr<TSound>& sound,
                                    const std::shared_ptr<TChannel>& channel = nullptr);

// Starts the sound output unless it runs: the backend's audio device pulling from the mixer or,
// when no device opens, silence, under which every sound call still succeeds. The device is
// opened on a thread of its own, so that no caller waits for it: plays and volumes asked for
// meanwhile are heard from the moment it answers (under silence they go nowhere). The first
// display to open and the first LoadSound start it; until then plays are silent.
void StartSoundOutput();
// Waits for the device's answer, closes it and stops every sound; the next start opens it again.
void StopSoundOutput();
// Waits for the device's answer: true while the sound output plays on an audio device, false
// before it starts and when silent.
bool SoundDevice();
