// sound.h -- sounds, channels and playback through the software mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Decoded samples at the mixer's rate, with a loop flag.
struct TSound {
  std::vector<int16_t> samples;  // interleaved, MIXRATE frames a second
  int channels = 2;              // 1 (played on both sides) or 2
  bool loop = false;             // starts again from its first frame at its end, endlessly
  size_t Frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

// Plays one sound at a time, at its volume.
struct TChannel {
  uint64_t id = 0;  // names the channel to the mixer; never given to another channel
  float volume = 1.0f;
};

constexpr int SOUNDLOOP = 1;

// Decodes the file at path whole (recognised by content: Ogg Vorbis or WAV, mono or stereo, at
// any rate, brought to 44100 Hz; limits in codec.h), reading it a stretch at a time as it decodes,
// never holding it whole (sounddecode.h); flags SOUNDLOOP loops it. The sound holds
// its samples' share of the total of decoded sound until it goes. Null, with LoadError saying
// why, when the file is missing, not a regular file, too large, cannot be decoded, would pass
// the total or needs more memory than there is ("out of memory"). Starts the sound output unless
// it runs.
std::shared_ptr<TSound> LoadSound(const std::string& path, int flags = 0);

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

// Platform-internal: LoadSound's work without starting the sound output, on any thread. A file
// that cannot be read to its end (cut short by someone else while it loads) is refused: "cannot be
// read".
std::shared_ptr<TSound> ReadSound(const std::string& path, int flags);

// Starts the sound output unless it runs: the backend's audio device pulling from the mixer or,
// when no device opens, silence, under which every sound call still succeeds. The device is
// opened on a thread of its own, so that no caller waits for it (where no thread can be made,
// here, before this returns): plays and volumes asked for meanwhile are heard from the moment it
// answers (under silence they go nowhere). The first frame presented, the first LoadSound and the
// first SoundBatch start it; until then plays are silent.
void StartSoundOutput();
// Waits for the device's answer, closes it and stops every sound; the next start opens it again.
void StopSoundOutput();
// Waits for the device's answer: true while the sound output plays on an audio device, false
// before it starts and when silent.
bool WaitForSoundDevice();
