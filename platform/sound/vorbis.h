// vorbis.h -- Ogg Vorbis streams decoded whole from memory through libvorbisfile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/codec.h"

// An Ogg Vorbis stream, mono or stereo, decoded whole and brought to 44100 Hz as it decodes
// (sounddecode.h: SoundWriter, within the total), read from memory a stretch at a time, headers
// included; gives up ("interrupted") between two stretches when an exit
// signal is pending (signals.h). Comment headers that go on past their first page are not read.
// A file that opens but lacks the last page of a stream in it is "damaged Ogg Vorbis sound (file
// ends early)".
bool DecodeVorbis(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why);
