// sounddecode.h -- sound files recognised by their content and decoded whole at the mixer's
// rate, within the total for every sound held at once (codec.h), read a stretch at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/bytesource.h"
#include "platform/sound/codec.h"

// Recognises a sound file by its content (Ogg Vorbis through libvorbisfile, WAV through
// libsndfile), decodes it whole and brings it to 44100 Hz. The source is read a stretch at a
// time through the decoder's stream callbacks and never held whole, so a load holds its decoded
// samples and a few MiB of buffers. False with why set otherwise: "too large (N
// bytes)" (more than MAXSOUNDBYTES, known from the size before anything is read), "not a sound
// this game can read", "cannot be decoded", "damaged WAV sound (...)", "is neither mono nor
// stereo", "is longer than 30 minutes", "takes the sounds loaded past 640 MiB", ... A read of the
// source that fails part-way refuses the sound with the source's reason ("cannot be read",
// "interrupted"), never as a sound cut short. Gives up ("interrupted") between two stretches of
// reading or decoding when an exit signal is pending (signals.h); on the main thread the process
// ends there instead.
bool DecodeSound(ByteSource& source, DecodedSound& out, std::string& why);

// The same for a file's bytes held in memory.
bool DecodeSound(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why);
