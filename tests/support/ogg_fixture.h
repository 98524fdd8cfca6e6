// ogg_fixture.h -- small Ogg Vorbis files made on the spot with libvorbisenc, and test tones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes of an Ogg Vorbis file holding the interleaved samples (channels 1 or 2) at rate Hz.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate,
                      float quality = 0.5f);

// The Ogg Vorbis file ogg (one stream) with its comment header replaced by comment, and its setup
// header by setup unless that is empty; every page laid out anew.
std::string OggWithHeaders(const std::string& ogg, const std::string& comment,
                           const std::string& setup = "");

// The Ogg Vorbis file ogg (one stream) with its packet at index (0 to 2 the headers, then the
// audio) replaced by packet; every page laid out anew.
std::string OggWithPacket(const std::string& ogg, size_t index, const std::string& packet);

// A comment header: the vendor and the comments given, each with its length, then the framing
// bit.
std::string CommentHeader(const std::string& vendor, const std::vector<std::string>& comments);

// frames frames of a sine at rate Hz: channel c at freq * (c + 1) Hz, peak amplitude.
std::vector<int16_t> Tone(int frames, int channels, int rate, double freq, double amplitude);
