// oggwrite.cpp -- the libvorbisenc encoding loop.
#include "tools/audio/oggwrite.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/audio/tone.h"

namespace {

bool writepages(FILE* file, ogg_stream_state& stream, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, file) !=
            static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, page.body_len, file) != static_cast<size_t>(page.body_len))
      return false;
  }
  return true;
}

}  // namespace

bool writeogg(const std::string& path, const std::vector<float>& samples, int channels,
              float quality) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, RATE, quality) != 0) {
    vorbis_info_clear(&info);
    std::fclose(file);
    return false;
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

  bool ok = true;
  ogg_packet header, commentpacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentpacket, &codebooks);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentpacket);
  ogg_stream_packetin(&stream, &codebooks);
  ok = writepages(file, stream, true);

  const long frames = static_cast<long>(samples.size() / channels);
  constexpr long CHUNK = 1024;
  for (long at = 0; ok; at += CHUNK) {
    long n = std::min(CHUNK, frames - at);
    if (n <= 0) {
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
        if (!writepages(file, stream, false)) ok = false;
      }
    }
    if (n <= 0) break;
  }
  if (ok) ok = writepages(file, stream, true);

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (std::fclose(file) != 0) ok = false;
  return ok;
}
