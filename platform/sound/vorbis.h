// vorbis.h -- Ogg Vorbis streams decoded whole through libvorbisfile, read a stretch at a time.
#pragma once

#include <string>

#include "platform/files/bytesource.h"
#include "platform/sound/codec.h"

// An Ogg Vorbis stream, mono or stereo, decoded whole and brought to 44100 Hz as it decodes
// (codec.h: SoundWriter, within the total). Channels or a rate past the limits that the first
// page's identification header gives refuse the file before the rest is read. Otherwise the
// source is read a stretch at a time, headers included, never held whole: first its pages are
// walked once, then libvorbisfile reads it, up to the end of its last page, through its stream
// callbacks. Gives up ("interrupted") between two stretches when an exit signal is pending
// (signals.h). No long packet is gathered in memory: a comment header that goes on past its first
// page is read as an empty one that ends there, and a later packet that goes on over a page of
// its own (more than 64 KiB) is cut where its first page ends. A file that opens but
// lacks the last page of a stream in it is "damaged Ogg Vorbis sound (file ends early)". A read
// of the source that fails leaves its reason in the source (the caller refuses the sound with it).
bool DecodeVorbis(ByteSource& source, DecodedSound& out, std::string& why);
