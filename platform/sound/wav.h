// wav.h -- WAV files decoded whole from memory through libsndfile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/codec.h"

// True when bytes begin a RIFF (or RIFX, RF64) file of the WAVE form.
bool IsWAV(const uint8_t* bytes, size_t size);

// A WAV file, mono or stereo, in any encoding libsndfile reads (PCM of 8 to 32 bits, floats,
// A-law, mu-law, ADPCM, ...), decoded whole into 16-bit samples and brought to 44100 Hz as it
// decodes (sounddecode.h: SoundWriter, within the total). A data chunk cut short gives what is
// there.
bool DecodeWAV(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why);
