// oggwrite.cpp -- the libvorbisenc encoding loop.
#include "tools/audio/oggwrite.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace {

// Encodes interleaved float samples into an in-memory Ogg Vorbis stream with libvorbisenc and
// writes it to a file. encodeogg sets up the VBR encoder and puts the three header packets on
// their own pages. It then feeds samples in chunks, draining finished blocks into packets and
// packets into pages as it goes. pages appends each page's header and body to the output string,
// and writeogg encodes at FILERATE and writes the bytes at once.
constexpr int FILERATE = 44100;

// flush forces out a partly filled page; otherwise only full pages come out.
void pages(std::string& out, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  }
}

}  // namespace

std::string encodeogg(const std::vector<float>& samples, int channels, int rate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (channels <= 0 || vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "tiltball makesounds");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x7117);

  std::string out;
  ogg_packet header, commentpacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentpacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentpacket);
  ogg_stream_packetin(&stream, &codebooks);
  // Flushing here makes the audio start on a fresh page after the headers, as Ogg Vorbis streams
  // require.
  pages(out, stream, true);

  // Integer division drops a trailing partial frame.
  const long frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
  constexpr long CHUNK = 1024;
  for (long at = 0;; at += CHUNK) {
    long n = std::min(CHUNK, frames - at);
    if (n <= 0) {
      // Writing zero frames marks the end of input, so the drain below yields the final blocks
      // before the loop breaks.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (long i = 0; i < n; i++)
        for (int c = 0; c < channels; c++) buffer[c][i] = samples[(at + i) * channels + c];
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        pages(out, stream, false);
      }
    }
    if (n <= 0) break;
  }
  // The last, partly filled page carries the end of the stream.
  pages(out, stream, true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool writeogg(const std::string& path, const std::vector<float>& samples, int channels,
              float quality) {
  const std::string bytes = encodeogg(samples, channels, FILERATE, quality);
  // An empty result means the encoder refused the format.
  if (bytes.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose can fail while writing buffered data, so its result counts too.
  if (std::fclose(file) != 0) ok = false;
  return ok;
}
