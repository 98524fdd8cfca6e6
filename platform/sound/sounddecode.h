// sounddecode.h -- sound files recognised by their content and decoded whole at the mixer's
// rate, within the total for every sound held at once (codec.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/sound/codec.h"

// Recognises a sound file by its content (Ogg Vorbis through libvorbisfile, WAV through
// libsndfile), decodes it whole and brings it to 44100 Hz. False with why set otherwise:
// "not a sound this game can read", "cannot be decoded", "damaged WAV sound (...)", "is neither
// mono nor stereo", "is longer than 30 minutes", "takes the sounds loaded past 640 MiB", ...
// Gives up ("interrupted") between two stretches of decoding when an exit signal is pending
// (signals.h); on the main thread the process ends there instead.
bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why);
