// sound.cpp -- sounds decoded whole as their files are read, channels, play requests and the sound
// output's start.
#include "platform/sound/sound.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/files/bytesource.h"
#include "platform/files/filereader.h"
#include "platform/loaderror.h"
#include "platform/signals.h"
#include "platform/sound/mixer.h"
#include "platform/sound/resample.h"
#include "platform/sound/sounddecode.h"
#include "platform/sound/soundwatch.h"
#include "platform/stderr.h"
#include "platform/worker.h"

namespace {

// The sound output: off until started; then opening (the device is asked on a thread of its own,
// and requests already go to the mixer, which keeps the last play per channel until the first
// pull); then on the device, or silent (requests go no further than the sound watcher).
enum class Output { Off, Opening, Device, Silent };
std::atomic<Output> output{Output::Off};
Worker opening;
bool mixer_cleared = false;  // under silence, once what was asked while opening is dropped
uint64_t last_channel = 0;

// Waits for the device's answer, taking an exit signal on the way (worker.h). Main thread only,
// like every caller of the sound output.
void WaitForAnswer() {
  opening.Wait();
}

// True when requests go to the mixer: it is pulled, or will be once the device answers. Once the
// output has gone silent, first waits for the opening thread's end and clears the mixer.
bool WaitIfSilentThenHeard() {
  const Output now = output.load(std::memory_order_acquire);
  if (now == Output::Silent && !mixer_cleared) {
    WaitForAnswer();
    SoundMixer().Clear();  // nothing pulls under silence
    mixer_cleared = true;
  }
  return now == Output::Opening || now == Output::Device;
}

std::shared_ptr<TSound> MakeSound(DecodedSound&& decoded, int flags) {
  // A loaded sound holds its share of the total of decoded sound for as long as it lives.
  struct Held {
    TSound sound;
    SoundCharge charge;
  };
  auto held = std::make_shared<Held>();
  TSound& sound = held->sound;
  sound.samples = std::move(decoded.samples);
  sound.channels = decoded.channels;
  sound.loop = (flags & SOUNDLOOP) != 0;
  held->charge = std::move(decoded.charge);
  return std::shared_ptr<TSound>(held, &sound);
}

}  // namespace

std::shared_ptr<TSound> ReadSound(const std::string& path, int flags) {
  return OutOfMemoryFails([&]() -> std::shared_ptr<TSound> {
    std::unique_ptr<FileReader> file = FileReader::Open(path);
    if (!file) return nullptr;
    // Read a stretch at a time as it decodes; a file too large is refused by its size first.
    FileSource source(*file);
    DecodedSound decoded;
    std::string why;
    if (!DecodeSound(source, decoded, why)) {
      SetLoadError(why);
      return nullptr;
    }
    return MakeSound(std::move(decoded), flags);
  });
}

void StartSoundOutput() {
  if (output.load(std::memory_order_acquire) != Output::Off) return;
  // The device belongs to the backend that opened it.
  OnBackendReplaced(StopSoundOutput);
  output.store(Output::Opening, std::memory_order_release);
  mixer_cleared = false;
  Backend& backend = CurrentBackend();
  opening = Worker([&backend] {
    bool device;
    {
      // Without a sound card the drivers a backend tries complain on standard error; the silent
      // output takes over quietly.
      QuietStderr quiet;
      device = backend.OpenAudio(&SoundMixer());
    }
    output.store(device ? Output::Device : Output::Silent, std::memory_order_release);
  });
}

void StopSoundOutput() {
  WaitForAnswer();
  if (output.load(std::memory_order_acquire) == Output::Device) CurrentBackend().CloseAudio();
  SoundMixer().Clear();
  output.store(Output::Off, std::memory_order_release);
}

bool WaitForSoundDevice() {
  WaitForAnswer();
  return output.load(std::memory_order_acquire) == Output::Device;
}

std::shared_ptr<TSound> LoadSound(const std::string& path, int flags) {
  StartSoundOutput();
  return ReadSound(path, flags);
}

std::shared_ptr<TSound> CreateSound(const std::vector<int16_t>& samples, int channels, int rate,
                                    int flags) {
  DecodedSound decoded;
  decoded.channels = channels == 1 ? 1 : 2;
  decoded.samples = rate == MIXRATE ? samples : Resample(samples, decoded.channels, rate, MIXRATE);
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
  channel->volume = volume;
  if (WaitIfSilentThenHeard()) SoundMixer().SetVolume(channel->id, volume);
}

std::shared_ptr<TChannel> PlaySound(const std::shared_ptr<TSound>& sound,
                                    const std::shared_ptr<TChannel>& channel) {
  std::shared_ptr<TChannel> target = channel ? channel : AllocChannel();
  TellSoundWatcher(sound.get(), target.get());
  if (WaitIfSilentThenHeard()) SoundMixer().Play(target->id, sound, target->volume);
  return target;
}
