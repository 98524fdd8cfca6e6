// vorbis.h -- Ogg Vorbis streams decoded whole from memory through libvorbisfile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/codec.h"

// An Ogg Vorbis stream, mono or stereo, decoded whole at its own rate, read from memory.
bool DecodeVorbis(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why);
