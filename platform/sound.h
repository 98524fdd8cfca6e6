// sound.h -- sounds, channels and playback through the software mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TSound;    // decoded samples, 44100 Hz 16-bit, with a loop flag
struct TChannel;  // plays one sound at a time, at its volume

constexpr int SOUND_LOOP = 1;

// Decodes the file at path whole (recognised by content: Ogg Vorbis or WAV, mono or stereo, at
// any rate, brought to 44100 Hz; limits in sounddecode.h); flags SOUND_LOOP loops it. Null, with
// LoadError saying why, when the file is missing, not a regular file, too large, or cannot be
// decoded. The first load starts the sound output.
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

// Starts the sound output unless it runs: the backend's audio device pulling from the mixer or,
// when no device opens, silence, under which every sound call still succeeds. The first LoadSound
// calls it; until it has run, plays are silent.
void StartSoundOutput();
// Closes the audio device and stops every sound; the next LoadSound starts the output again.
void StopSoundOutput();
// True while the sound output plays on an audio device; false before it starts and when silent.
bool SoundDevice();
