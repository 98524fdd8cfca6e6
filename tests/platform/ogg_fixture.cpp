// ogg_fixture.cpp -- Ogg Vorbis encoding of test sounds through libvorbisenc.
#include "tests/platform/ogg_fixture.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>

namespace {

// An Ogg page is written as its header bytes followed by its body bytes, with both lengths taken
// from the page.
void Append(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
}

}  // namespace

// Gives the encoded stream, or an empty string when libvorbisenc refuses the channel count, rate
// and quality.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return {};
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);

  std::string out;
  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  // The three Vorbis header packets are flushed onto pages of their own before any audio, since a
  // decoder reads them first.
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) Append(out, page);

  // Samples are interleaved, so frames is the sample count divided by channels; a trailing partial
  // frame is dropped.
  const size_t frames = samples.size() / size_t(channels);
  size_t done = 0;
  bool ended = false;
  while (!ended) {
    // Audio goes in at most 1024 frames at a time; once all of it is in, writing 0 frames marks
    // the end, and the loop stops only when the page flagged end-of-stream has come out.
    const size_t n = std::min<size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; i++)
        for (int c = 0; c < channels; c++)
          buffer[c][i] = float(samples[(done + i) * size_t(channels) + size_t(c)]) / 32768.0f;
      vorbis_analysis_wrote(&vd, int(n));
      done += n;
    }
    // Each finished block is analysed and passed through bitrate management, and its packets are
    // paged out, with pages appended as soon as they fill.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (ogg_stream_pageout(&os, &page)) {
          Append(out, page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

// Channel c plays freq times c+1: at freq 1000 and rate 4000, channel 0 at frame 1 is sin(pi/2),
// the full amplitude.
std::vector<int16_t> Tone(int frames, int channels, int rate, double freq, double amplitude) {
  std::vector<int16_t> out(size_t(frames) * size_t(channels));
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++)
      out[size_t(i) * size_t(channels) + size_t(c)] =
          int16_t(std::lrint(amplitude * std::sin(2 * pi * freq * (c + 1) * i / rate)));
  return out;
}
