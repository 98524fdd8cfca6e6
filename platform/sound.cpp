// sound.cpp -- sounds loaded whole, channels, play requests and the sound output's start.
#include "platform/sound.h"

#include "platform/backend.h"
#include "platform/bank.h"
#include "platform/loaderror.h"
#include "platform/mixer.h"
#include "platform/resample.h"
#include "platform/sounddecode.h"
#include "platform/soundwatch.h"

namespace {

// The sound output: not started until the first load; then the backend's device pulls from the
// mixer, or nothing does (silence) and requests go no further than the sound watcher.
bool started = false;
// True only when the backend's OpenAudio succeeded; every mixer call below is skipped while it is
// false, so under silence requests go no further than the sound watcher.
bool device = false;
// Incremented before use, so channel ids start at 1 and are never reused within the process.
uint64_t last_channel = 0;

// The sound's loop flag is the SOUND_LOOP bit of flags; other bits are ignored.
std::shared_ptr<TSound> MakeSound(DecodedSound&& decoded, int flags) {
  auto sound = std::make_shared<TSound>();
  sound->samples = std::move(decoded.samples);
  sound->channels = decoded.channels;
  sound->loop = (flags & SOUND_LOOP) != 0;
  return sound;
}

}  // namespace

// started is set before the device is asked for, so a failed open is not retried until
// StopSoundOutput clears it.
void StartSoundOutput() {
  if (started) return;
  started = true;
  device = CurrentBackend().OpenAudio(&SoundMixer());
}

void StopSoundOutput() {
  if (device) CurrentBackend().CloseAudio();
  // The mixer is cleared only after the device is closed, since Clear requires that nothing pulls
  // from it.
  SoundMixer().Clear();
  started = false;
  device = false;
}

bool SoundDevice() {
  return device;
}

std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) {
  // The output starts before the file is read, so even a load that fails starts it.
  StartSoundOutput();
  std::shared_ptr<TBank> bank = LoadBank(path, MAXSOUNDBYTES);
  if (!bank) return nullptr;
  const uint8_t* bytes = bank->Data();
  size_t size = static_cast<size_t>(bank->Size());
  DecodedSound decoded;
  std::string why;
  if (!DecodeSound(bytes, size, decoded, why)) {
    SetLoadError(why);
    return nullptr;
  }
  return MakeSound(std::move(decoded), flags);
}

std::shared_ptr<TSound> CreateSound(const std::vector<int16_t>& samples, int channels, int rate,
                                    int flags) {
  DecodedSound decoded;
  decoded.channels = channels == 1 ? 1 : 2;
  decoded.samples = rate == MIXRATE ? samples : Resample(samples, decoded.channels, rate, MIXRATE);
  // Drops a trailing partial frame: for example, 5 stereo samples at MIXRATE are cut to 4.
  decoded.samples.resize(decoded.samples.size() -
                         decoded.samples.size() % size_t(decoded.channels));
  return MakeSound(std::move(decoded), flags);
}

std::shared_ptr<TChannel> AllocChannel() {
  auto channel = std::make_shared<TChannel>();
  channel->id = ++last_channel;
  return channel;
}

void SetChannelVolume(const std::shared_ptr<TChannel>& channel, float volume) {
  if (!channel) return;
  // Stored on the channel even under silence, so later PlaySound calls pass it to the mixer.
  channel->volume = volume;
  if (device) SoundMixer().SetVolume(channel->id, volume);
}

std::shared_ptr<TChannel> PlaySound(const std::shared_ptr<TSound>& sound,
                                    const std::shared_ptr<TChannel>& channel) {
  std::shared_ptr<TChannel> target = channel ? channel : AllocChannel();
  TellSoundWatcher(sound.get(), target.get());
  if (device) SoundMixer().Play(target->id, sound, target->volume);
  return target;
}
