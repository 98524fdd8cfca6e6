// ogg_fixture.h -- small Ogg Vorbis files made on the spot with libvorbisenc, and test tones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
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

// The Ogg Vorbis file ogg (one stream) with the packets given replaced, each by its index as in
// OggWithPacket; every page laid out anew.
std::string OggWithPackets(const std::string& ogg,
                           const std::vector<std::pair<size_t, std::string>>& packets);

// The pages of the Ogg file ogg, laid end to end with nothing between them, each whole.
std::vector<std::string> OggPages(const std::string& ogg);

// An Ogg page of the stream serial, numbered number, with the flags given (1 continued, 2 the
// stream's first page, 4 its last), holding body cut into the lacing values given (whose sum is
// its size); its granule position -1 unless told, its checksum made.
std::string OggPage(uint32_t serial, uint32_t number, int flags, const std::vector<uint8_t>& lacing,
                    const std::string& body, int64_t granule = -1);

// page, a whole Ogg page, with its checksum made anew.
void ChecksumPage(std::string& page);

// The Ogg file ogg with every page given to the stream of this serial number.
std::string OggWithSerial(const std::string& ogg, uint32_t serial);

// count full pages of the stream serial, numbered from number on, over which one packet of zeros
// goes on: the first begins it, the rest are marked as continued.
std::string FullPages(uint32_t serial, uint32_t number, int count);

// A mono Vorbis stream of a few blocks of silence at 44100 Hz whose setup header holds books
// codebooks of entries entries (at least 3), each entry in use: of dimension dim, with a lattice
// of values values on each axis when dim is more than 1 (so entries must be at least values^dim
// and under (values + 1)^dim).
std::string OggOfCodebooks(int books, long entries, int dim = 1, int values = 1);

// A comment header: the vendor and the comments given, each with its length, then the framing
// bit.
std::string CommentHeader(const std::string& vendor, const std::vector<std::string>& comments);

// frames frames of a sine at rate Hz: channel c at freq * (c + 1) Hz, peak amplitude.
std::vector<int16_t> Tone(int frames, int channels, int rate, double freq, double amplitude);
