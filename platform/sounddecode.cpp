// sounddecode.cpp -- sound files recognised by their first bytes, decoded and brought to the
// mixer's rate.
#include "platform/sounddecode.h"

#include <cstring>

#include "platform/mixer.h"
#include "platform/resample.h"
#include "platform/vorbis.h"

bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why) {
  if (size < 4 || std::memcmp(bytes, "OggS", 4) != 0) {
    why = "not an Ogg Vorbis sound";
    return false;
  }
  if (!DecodeVorbis(bytes, size, out, why)) return false;
  if (out.rate != MIXRATE) {
    out.samples = Resample(out.samples, out.channels, out.rate, MIXRATE);
    out.rate = MIXRATE;
  }
  return true;
}
