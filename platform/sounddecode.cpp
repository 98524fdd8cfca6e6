// sounddecode.cpp -- sound files recognised by their content, decoded and brought to the mixer's
// rate.
#include "platform/sounddecode.h"

#include <cstring>

#include "platform/mixer.h"
#include "platform/resample.h"
#include "platform/vorbis.h"
#include "platform/wav.h"

// Recognises a sound by its first bytes ("OggS" for Ogg Vorbis, a RIFF, RIFX or RF64 WAVE header
// for WAV), decodes it whole with the matching decoder, then resamples it to MIXRATE when its rate
// differs; SoundTooLong gives the refusal text for sounds past MAXSOUNDSECONDS.
std::string SoundTooLong() {
  return "is longer than " + std::to_string(MAXSOUNDSECONDS / 60) + " minutes";
}

bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why) {
  // Cleared first, so nothing of an earlier sound carries into this one.
  out = DecodedSound{};
  // Both sides are widened so the comparison holds whatever types size_t and MAXSOUNDBYTES have;
  // an oversized file is refused before any decoding.
  if (static_cast<unsigned long long>(size) > static_cast<unsigned long long>(MAXSOUNDBYTES)) {
    why = "too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  bool decoded;
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
    decoded = DecodeVorbis(bytes, size, out, why);
  } else if (IsWAV(bytes, size)) {
    decoded = DecodeWAV(bytes, size, out, why);
  } else {
    why = NOTASOUND;
    return false;
  }
  if (!decoded) return false;
  // Only the rate changes here: channels and interleaving stay as the decoder gave them.
  if (out.rate != MIXRATE) {
    out.samples = Resample(out.samples, out.channels, out.rate, MIXRATE);
    out.rate = MIXRATE;
  }
  return true;
}
