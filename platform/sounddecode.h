// sounddecode.h -- sound files decoded whole into 16-bit samples at the mixer's rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DecodedSound {
  std::vector<int16_t> samples;  // interleaved
  int channels = 0;              // 1 or 2
  int rate = 0;                  // frames a second
};

// Recognises a sound file by its first bytes (Ogg Vorbis), decodes it whole and brings it to
// 44100 Hz. False with why set ("not an Ogg Vorbis sound", "cannot be decoded", ...) otherwise.
bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why);
