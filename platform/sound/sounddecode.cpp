// sounddecode.cpp -- sound files recognised by their content and decoded at the mixer's rate.
#include "platform/sound/sounddecode.h"

#include <cstring>

#include "platform/sound/vorbis.h"
#include "platform/sound/wav.h"

bool DecodeSound(ByteSource& source, DecodedSound& out, std::string& why) {
  out = DecodedSound{};
  if (source.Size() > MAXSOUNDBYTES) {
    why = "too large (" + std::to_string(source.Size()) + " bytes)";
    return false;
  }
  uint8_t head[12];
  const size_t got = source.Read(0, head, sizeof head);
  bool decoded = false;
  if (!source.Failed()) {
    if (got >= 4 && std::memcmp(head, "OggS", 4) == 0) {
      decoded = DecodeVorbis(source, out, why);
    } else if (IsWAV(head, got)) {
      decoded = DecodeWAV(source, out, why);
    } else {
      why = NOTASOUND;
    }
  }
  // A read that failed may have looked like the end of the file to the decoder.
  if (source.Failed()) {
    why = source.Why();
    decoded = false;
  }
  if (!decoded) out = DecodedSound{};
  return decoded;
}

bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why) {
  if (static_cast<unsigned long long>(size) > static_cast<unsigned long long>(MAXSOUNDBYTES)) {
    out = DecodedSound{};
    why = "too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  MemorySource source(bytes, size);
  return DecodeSound(source, out, why);
}
