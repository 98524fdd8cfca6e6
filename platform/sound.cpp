// sound.cpp -- sounds and channels (requests only, until the mixer plays them).
#include "platform/sound.h"

#include "platform/app.h"
#include "platform/backend.h"

struct TSound {
  std::vector<int16_t> samples;
  int channels = 2;
  bool loop = false;
};

struct TChannel {
  float volume = 1.0f;
};

std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) {
  (void)path;
  (void)flags;
  SetLoadError("sound decoding is not built yet");
  return nullptr;
}

std::shared_ptr<TSound> CreateSound(const std::vector<int16_t>& samples, int channels, int rate,
                                    int flags) {
  (void)rate;
  auto sound = std::make_shared<TSound>();
  sound->samples = samples;
  sound->channels = channels;
  sound->loop = (flags & SOUND_LOOP) != 0;
  return sound;
}

std::shared_ptr<TChannel> AllocChannel() { return std::make_shared<TChannel>(); }

void SetChannelVolume(const std::shared_ptr<TChannel>& channel, float volume) {
  if (channel) channel->volume = volume;
}

std::shared_ptr<TChannel> PlaySound(const std::shared_ptr<TSound>& sound,
                                    const std::shared_ptr<TChannel>& channel) {
  std::shared_ptr<TChannel> target = channel ? channel : AllocChannel();
  CurrentBackend().SoundRequested(sound.get(), target.get());
  return target;
}
