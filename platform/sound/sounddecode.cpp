// sounddecode.cpp -- sound files recognised by their content and decoded at the mixer's rate.
#include "platform/sound/sounddecode.h"

#include <cstring>

#include "platform/sound/vorbis.h"
#include "platform/sound/wav.h"

bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why) {
  out = DecodedSound{};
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
  if (!decoded) out = DecodedSound{};
  return decoded;
}
