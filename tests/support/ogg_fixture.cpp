// ogg_fixture.cpp -- test sounds, encoded with the content tools' encoder.
#include "tests/support/ogg_fixture.h"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "tools/audio/oggwrite.h"

namespace {

struct Packet {
  std::string bytes;
  ogg_packet header;  // flags, granule position and number; its packet pointer is set on use
};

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
  std::memcpy(ogg_sync_buffer(&sync, long(ogg.size())), ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, long(ogg.size()));
  ogg_stream_state in;
  bool started = false;
  std::vector<Packet> packets;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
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
  if (packets.size() < 3) return {};
  for (const auto& replaced : with)
    if (replaced.first < packets.size()) packets[replaced.first].bytes = replaced.second;

  ogg_stream_state out;
  ogg_stream_init(&out, 0x7117);
  std::string bytes;
  for (size_t i = 0; i < packets.size(); i++) {
    ogg_packet packet = packets[i].header;
    packet.packet = reinterpret_cast<unsigned char*>(packets[i].bytes.data());
    packet.bytes = long(packets[i].bytes.size());
    ogg_stream_packetin(&out, &packet);
    // The identification header alone on the first page; the audio from a fresh page.
    AppendPages(bytes, out, i == 0 || i == 2);
  }
  AppendPages(bytes, out, true);
  ogg_stream_clear(&out);
  return bytes;
}

}  // namespace

std::string OggWithHeaders(const std::string& ogg, const std::string& comment,
                           const std::string& setup) {
  if (setup.empty()) return Relaid(ogg, {{1, comment}});
  return Relaid(ogg, {{1, comment}, {2, setup}});
}

std::string OggWithPacket(const std::string& ogg, size_t index, const std::string& packet) {
  return Relaid(ogg, {{index, packet}});
}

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

std::vector<int16_t> Tone(int frames, int channels, int rate, double freq, double amplitude) {
  std::vector<int16_t> out(size_t(frames) * size_t(channels));
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++)
      out[size_t(i) * size_t(channels) + size_t(c)] =
          int16_t(std::lrint(amplitude * std::sin(2 * pi * freq * (c + 1) * i / rate)));
  return out;
}
