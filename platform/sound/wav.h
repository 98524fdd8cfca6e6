// wav.h -- WAV files decoded whole through libsndfile's virtual input, read a stretch at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/bytesource.h"
#include "platform/sound/codec.h"

// True when bytes begin a RIFF (or RIFX, RF64) file of the WAVE form.
bool IsWAV(const uint8_t* bytes, size_t size);

// A WAV file, mono or stereo, in any encoding libsndfile reads (PCM of 8 to 32 bits, floats,
// A-law, mu-law, ADPCM, ...), decoded whole into 16-bit samples and brought to 44100 Hz as it
// decodes (codec.h: SoundWriter, within the total). The source is read through libsndfile's
// virtual input a stretch at a time, never held whole; channels, rate and a length past
// MAXSOUNDSECONDS that the header gives are refused from the header, before the samples are
// read. A data chunk cut short gives what is there; a read of the source that fails leaves its
// reason in the source (the caller refuses the sound with it).
bool DecodeWAV(ByteSource& source, DecodedSound& out, std::string& why);
