// wav_fuzz.cpp -- any bytes as a WAV file: either it is refused with a reason, or it decodes to
// whole mono or stereo frames within the length limit at the mixer's rate, alone and as a sound.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/bytesource.h"
#include "platform/sound/sounddecode.h"
#include "platform/sound/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  DecodedSound sound;
  std::string why;
  MemorySource source(data, size);
  if (!DecodeWAV(source, sound, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (sound.channels != 1 && sound.channels != 2) std::abort();
  if (sound.rate <= 0 || sound.rate > MAXSOUNDRATE) std::abort();
  if (sound.samples.size() % size_t(sound.channels) != 0) std::abort();
  if (sound.samples.size() / size_t(sound.channels) > size_t(sound.rate) * MAXSOUNDSECONDS)
    std::abort();
  DecodedSound mixed;
  if (!DecodeSound(data, size, mixed, why) || mixed.rate != 44100 ||
      mixed.channels != sound.channels)
    std::abort();
  return 0;
}
