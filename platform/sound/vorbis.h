// vorbis.h -- Ogg Vorbis streams decoded whole through libvorbisfile, read a stretch at a time.
#pragma once

#include <string>

#include "platform/files/bytesource.h"
#include "platform/sound/codec.h"

// An Ogg Vorbis stream, mono or stereo, decoded whole and brought to 44100 Hz as it decodes
// (codec.h: SoundWriter, within the total). Channels or a rate past the limits that the first
// page's identification header gives refuse the file before the rest is read. Otherwise the
// source is read a stretch at a time, headers included, never held whole: first its pages are
// walked once, each given to libogg's own state of its serial number, then libvorbisfile reads
// the file's own bytes, up to the end of its last page, through its stream callbacks. What
// libogg keeps for those states (the room it has taken for packets in progress, which it never
// gives back) is measured as the walk goes, and the file is refused before libvorbisfile sees it
// once that passes 2 MiB ("has a packet of more than 2 MiB", or "has packets of more than 2 MiB
// at once" over several streams); so it is for more than 64 streams begun or open at once ("has
// more than 64 streams at once"), a chain of more than 16 links ("is a chain of more than 16
// Vorbis streams"), Vorbis headers that libvorbis would keep in more than 2 MiB in all ("has
// Vorbis headers of more than 2 MiB"), codebooks that would take it more than ~10 MiB, or a book
// that it would sort on more than a tenth of the calling thread's stack ("has codebooks too large
// to decode"), and bytes that look like pages but are none costing more than 128 KiB of checks
// in any 64 KiB walked ("damaged Ogg Vorbis sound (broken pages)"). libvorbisfile may then ask
// for twice the bytes up to the last page and 16 MiB, opening and decoding, and the file is
// refused once it asks for more ("takes too much reading to decode"). Gives up ("interrupted")
// between two stretches when an exit signal is pending (signals.h), and refuses the file
// (OUTOFMEMORY) when libogg or the walk finds no memory. A file that opens but lacks the last
// page of a stream in it, or begins a stream again under the same serial number before its end,
// is "damaged Ogg Vorbis sound (file ends early)". A read of the source that fails leaves its
// reason in the source (the caller refuses the sound with it).
bool DecodeVorbis(ByteSource& source, DecodedSound& out, std::string& why);
