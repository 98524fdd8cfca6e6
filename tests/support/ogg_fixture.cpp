// ogg_fixture.cpp -- test sounds, encoded with the content tools' encoder.
#include "tests/support/ogg_fixture.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "tools/audio/oggwrite.h"

namespace {

// Holds its own copy of the packet's bytes, because the input stream they came from is cleared
// before the packets are laid out again.
struct Packet {
  std::string bytes;
  ogg_packet header;  // flags, granule position and number; its packet pointer is set on use
};

// A flush writes out whatever is buffered, even a small page; pageout only emits the pages libogg
// considers full, leaving the rest for a later flush.
void AppendPages(std::string& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  }
}

void Put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; i++) s += char((v >> (8 * i)) & 0xFF);
}

}  // namespace

// Samples are scaled to floats in [-1, 1): 32767 becomes about 0.99997 and -32768 becomes -1.0.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality) {
  std::vector<float> scaled(samples.size());
  for (size_t i = 0; i < samples.size(); i++) scaled[i] = float(samples[i]) / 32768.0f;
  return encodeogg(scaled, channels, rate, quality);
}

namespace {

// ogg's packets with some of them replaced (by index), every page laid out anew.
std::string Relaid(const std::string& ogg,
                   const std::vector<std::pair<size_t, std::string>>& with) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  // The whole file goes into the sync buffer at once, so one pass of ogg_sync_pageout sees every
  // page.
  std::memcpy(ogg_sync_buffer(&sync, long(ogg.size())), ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, long(ogg.size()));
  ogg_stream_state in;
  bool started = false;
  std::vector<Packet> packets;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    // The stream is read under the first page's serial number.
    if (!started) ogg_stream_init(&in, ogg_page_serialno(&page));
    started = true;
    ogg_stream_pagein(&in, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&in, &packet) == 1)
      packets.push_back(Packet{
          std::string(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes)), packet});
  }
  if (started) ogg_stream_clear(&in);
  ogg_sync_clear(&sync);
  // Without at least the three header packets there is nothing to lay out, and an empty string
  // comes back.
  if (packets.size() < 3) return {};
  // Replacements are applied in order, so a later one for the same index wins; an index past the
  // last packet is ignored.
  for (const auto& replaced : with)
    if (replaced.first < packets.size()) packets[replaced.first].bytes = replaced.second;

  ogg_stream_state out;
  // The output always carries this fixed serial, whatever the input's was.
  ogg_stream_init(&out, 0x7117);
  std::string bytes;
  for (size_t i = 0; i < packets.size(); i++) {
    // Flags, granule position and packet number are kept from the original; only the data and its
    // length change.
    ogg_packet packet = packets[i].header;
    packet.packet = reinterpret_cast<unsigned char*>(packets[i].bytes.data());
    packet.bytes = long(packets[i].bytes.size());
    ogg_stream_packetin(&out, &packet);
    // The identification header alone on the first page; the audio from a fresh page.
    AppendPages(bytes, out, i == 0 || i == 2);
  }
  // A last flush pushes out the audio still buffered after the final packet.
  AppendPages(bytes, out, true);
  ogg_stream_clear(&out);
  return bytes;
}

}  // namespace

std::string OggWithHeaders(const std::string& ogg, const std::string& comment,
                           const std::string& setup) {
  // An empty setup leaves the original setup packet in place, while the comment header is always
  // replaced.
  if (setup.empty()) return Relaid(ogg, {{1, comment}});
  return Relaid(ogg, {{1, comment}, {2, setup}});
}

std::string OggWithPacket(const std::string& ogg, size_t index, const std::string& packet) {
  return Relaid(ogg, {{index, packet}});
}

std::string OggWithPackets(const std::string& ogg,
                           const std::vector<std::pair<size_t, std::string>>& packets) {
  return Relaid(ogg, packets);
}

// Each page is 27 fixed bytes, then a lacing table whose length is byte 26, then a body as long as
// the lacing values add up to: lacing 255, 255, 10 makes 27 + 3 + 520 = 550 bytes. Splitting stops
// once fewer than 27 bytes remain.
std::vector<std::string> OggPages(const std::string& ogg) {
  std::vector<std::string> pages;
  for (size_t at = 0; at + 27 <= ogg.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(&ogg[at]);
    size_t size = 27 + size_t(p[26]);
    for (int i = 0; i < p[26]; i++) size += p[27 + i];
    pages.push_back(ogg.substr(at, size));
    at += size;
  }
  return pages;
}

// The page structure points into the string itself, so ogg_page_checksum_set rewrites the CRC
// field at header bytes 22 to 25 in place.
void ChecksumPage(std::string& page) {
  auto* p = reinterpret_cast<unsigned char*>(&page[0]);
  const long header = 27 + p[26];
  ogg_page made{p, header, p + header, long(page.size()) - header};
  ogg_page_checksum_set(&made);
}

std::string OggWithSerial(const std::string& ogg, uint32_t serial) {
  std::string bytes;
  for (std::string page : OggPages(ogg)) {
    // The serial number occupies bytes 14 to 17, least significant first; changing it makes the
    // old checksum wrong, hence the recomputation.
    for (int i = 0; i < 4; i++) page[size_t(14 + i)] = char(serial >> (8 * i));
    ChecksumPage(page);
    bytes += page;
  }
  return bytes;
}

// Each page has 255 lacing values of 255 and so carries 65025 zero bytes. Every page after the
// first has flag 1 (continued), and no lacing value is below 255, so the pages carry one packet
// that never ends.
std::string FullPages(uint32_t serial, uint32_t number, int count) {
  std::string pages;
  for (int i = 0; i < count; i++)
    pages += OggPage(serial, number + uint32_t(i), i > 0 ? 1 : 0, std::vector<uint8_t>(255, 255),
                     std::string(255 * 255, '\0'));
  return pages;
}

std::string OggPage(uint32_t serial, uint32_t number, int flags, const std::vector<uint8_t>& lacing,
                    const std::string& body, int64_t granule) {
  // The header is laid out as capture pattern, version 0, flags, an 8-byte granule, serial, page
  // number, a zeroed checksum and the segment count, with the lacing table and body after it.
  std::string page = "OggS";
  page += '\0';
  page += char(flags);
  for (int i = 0; i < 8; i++) page += char(uint64_t(granule) >> (8 * i));
  Put32(page, serial);
  Put32(page, number);
  Put32(page, 0);  // the checksum, made below
  page += char(lacing.size());
  page.append(lacing.begin(), lacing.end());
  page += body;
  ChecksumPage(page);
  return page;
}

namespace {

// Bits packed as Vorbis packs them, least significant first.
struct BitWriter {
  std::string bytes;
  // Starting at 8 makes the first Put open a fresh byte.
  int used = 8;  // bits of the last byte taken
  // bits bits of value, those past its 64 taken as zeros.
  void Put(uint64_t value, int bits) {
    for (int i = 0; i < bits; i++, used++) {
      if (used == 8) {
        bytes += '\0';
        used = 0;
      }
      if (i < 64 && (value >> i) & 1) bytes.back() = char(bytes.back() | (1 << used));
    }
  }
};

// The number of bits v needs: Ilog(0) is 0, Ilog(1) is 1, Ilog(255) is 8 and Ilog(256) is 9.
int Ilog(unsigned long v) {
  int bits = 0;
  for (; v; v >>= 1) bits++;
  return bits;
}

}  // namespace

// Builds a mono stream whose setup header declares `books` identical codebooks of `entries`
// entries each, followed by a floor, a residue, a mapping and a mode that all reference book 0 or
// nothing. Four four-byte zero audio packets follow, each packet flushed onto its own page.
std::string OggOfCodebooks(int books, long entries, int dim, int values) {
  std::string id = "\x01vorbis";
  Put32(id, 0);              // version
  id += '\x01';              // one channel
  Put32(id, 44100);          // rate
  id += std::string(12, 0);  // no bitrates
  id += '\xb8';              // blocks of 256 and 2048 samples
  id += '\x01';
  BitWriter setup;
  for (char c : std::string("\x05vorbis")) setup.Put(uint8_t(c), 8);
  setup.Put(uint64_t(books - 1), 8);
  // Every book a whole Huffman tree in two runs of lengths: 2^bits - entries entries a bit
  // shorter than the rest.
  const int bits = Ilog(static_cast<unsigned long>(entries - 1));
  // With 5 entries, bits is 3, so 3 entries get length 2 and 2 get length 3: 3/4 + 2/8 fills the
  // tree exactly. A power of two such as 4 gives no shorter entries and 4 of length 2.
  const long shorter = (1L << bits) - entries, longer = entries - shorter;
  for (int b = 0; b < books; b++) {
    setup.Put(0x564342, 24);
    setup.Put(uint64_t(dim), 16);
    setup.Put(uint64_t(entries), 24);
    setup.Put(1, 1);  // lengths in order
    // The first length is stored minus one, so this declares the shorter length, bits - 1; the two
    // run counts that follow are read in Ilog(entries) and then Ilog(longer) bits.
    setup.Put(uint64_t(bits - 2), 5);
    setup.Put(uint64_t(shorter), Ilog(static_cast<unsigned long>(entries)));
    setup.Put(uint64_t(longer), Ilog(static_cast<unsigned long>(longer)));
    if (dim > 1) {
      setup.Put(1, 4);  // a lattice: values values on each axis, of one bit each
      // The minimum, delta, value width, sequence flag and every multiplicand are all written as
      // zero bits.
      setup.Put(0, 32 + 32 + 4 + 1 + values);
    } else {
      setup.Put(0, 4);
    }
  }
  setup.Put(0, 6 + 16);                         // one time transform, unused
  setup.Put(0, 6);                              // one floor:
  setup.Put(1, 16);                             // of type 1,
  setup.Put(0, 5 + 2);                          // no partitions,
  setup.Put(8, 4);                              // a range of 8 bits
  setup.Put(0, 6 + 16 + 24 + 24 + 24 + 6 + 8);  // one residue of nothing, classed by book 0
  setup.Put(0, 3 + 1);
  setup.Put(0, 6 + 16 + 1 + 1 + 2 + 8 + 8 + 8);  // one mapping of floor 0 and residue 0
  setup.Put(0, 6 + 1 + 16 + 16 + 8);             // one mode, of short blocks
  setup.Put(1, 1);

  // The comment header carries the vendor "us" and no comments; padding to seven packets adds the
  // audio.
  std::vector<std::string> packets = {id, CommentHeader("us", {}), setup.bytes};
  packets.resize(7, std::string(4, 0));  // blocks of silence
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0xb00c);
  std::string out;
  for (size_t i = 0; i < packets.size(); i++) {
    ogg_packet packet{};
    packet.packet = reinterpret_cast<unsigned char*>(&packets[i][0]);
    packet.bytes = long(packets[i].size());
    packet.b_o_s = i == 0;
    packet.e_o_s = i + 1 == packets.size();
    // The headers have granule 0 and audio packet i has (i - 2) * 128, so the last one, i = 6,
    // ends at 512.
    packet.granulepos = i < 3 ? 0 : ogg_int64_t(i - 2) * 128;
    packet.packetno = ogg_int64_t(i);
    ogg_stream_packetin(&stream, &packet);
    AppendPages(out, stream, true);
  }
  ogg_stream_clear(&stream);
  return out;
}

// Vendor length and vendor, comment count, each comment with its length, all counts little-endian,
// then the framing byte 1.
std::string CommentHeader(const std::string& vendor, const std::vector<std::string>& comments) {
  std::string header = "\x03vorbis";
  Put32(header, uint32_t(vendor.size()));
  header += vendor;
  Put32(header, uint32_t(comments.size()));
  for (const std::string& comment : comments) {
    Put32(header, uint32_t(comment.size()));
    header += comment;
  }
  return header + '\x01';
}

// Frames are interleaved and channel c plays freq * (c + 1), rounded to the nearest integer:
// Tone(2205, 2, 22050, 441, 9000) gives a left channel at 441 Hz with a 50-sample period and a
// right channel at 882 Hz.
std::vector<int16_t> Tone(int frames, int channels, int rate, double freq, double amplitude) {
  std::vector<int16_t> out(size_t(frames) * size_t(channels));
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++)
      out[size_t(i) * size_t(channels) + size_t(c)] =
          int16_t(std::lrint(amplitude * std::sin(2 * pi * freq * (c + 1) * i / rate)));
  return out;
}
