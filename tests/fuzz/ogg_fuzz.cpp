// ogg_fuzz.cpp -- any bytes as a sound file: either it is refused with a reason, or it decodes
// to whole mono or stereo frames at the mixer's rate.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/sound/sounddecode.h"

// libvorbisfile 1.3.7 itself leaks a few bytes opening some damaged chained files (a plain
// ov_open shows it); the leak is its own, not the decoder's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libvorbisfile.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedSound sound;
  std::string why;
  if (!DecodeSound(data, size, sound, why)) {
    if (why.empty()) std::abort();
    return 0;
  }
  if (sound.channels != 1 && sound.channels != 2) std::abort();
  if (sound.rate != 44100) std::abort();
  if (sound.samples.size() % size_t(sound.channels) != 0) std::abort();
  return 0;
}
