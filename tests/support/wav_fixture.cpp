// wav_fixture.cpp -- test WAV files.
#include "tests/support/wav_fixture.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tests/support/littleendian.h"

namespace {

// Lays out the 44-byte header: the RIFF size counts everything after its own 8 bytes (4 for WAVE,
// 24 for the fmt chunk, 8 for the data chunk's header), hence 36 + databytes. The block is the
// bytes per frame; for 2 channels of 24 bits it is 6, giving a byte rate of 264600 at 44100 Hz.
std::string Header(int channels, int rate, uint32_t databytes, int bits, int format) {
  const uint32_t block = uint32_t(channels) * uint32_t(bits) / 8;
  std::string s = "RIFF";
  Put32(s, 36 + databytes);
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, uint32_t(format));
  Put16(s, uint32_t(channels));
  Put32(s, uint32_t(rate));
  Put32(s, uint32_t(rate) * block);
  Put16(s, block);
  Put16(s, uint32_t(bits));
  s += "data";
  Put32(s, databytes);
  return s;
}

}  // namespace

std::string WAVHeader(int channels, int rate, uint32_t databytes, int bits) {
  return Header(channels, rate, databytes, bits, 1);
}

bool WriteSilentWAV(const std::string& path, int channels, int rate, int seconds) {
  // Worked in 64 bits so it cannot wrap: 1 second of stereo at 44100 Hz is 176400 bytes. Anything
  // whose RIFF size (36 + bytes) would not fit in 32 bits is refused.
  const uint64_t bytes = uint64_t(seconds) * uint64_t(rate) * uint64_t(channels) * 2;
  if (bytes > UINT32_MAX - 36) return false;
  const std::string header = WAVHeader(channels, rate, uint32_t(bytes));
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
  ok = std::fclose(file) == 0 && ok;
  // The file is closed first so the header is on disk; truncate then extends it past the header,
  // and the added bytes read back as zeros, which is 16-bit silence.
  return ok && truncate(path.c_str(), off_t(header.size() + bytes)) == 0;
}

std::string WAVFile(const std::vector<int16_t>& samples, int channels, int rate,
                    WavEncoding encoding) {
  std::string data;
  for (int16_t v : samples) {
    switch (encoding) {
      case WavEncoding::PCM8:
        // 8-bit WAV is unsigned, so the top byte is offset by 128: -32768 becomes 0 and 32767
        // becomes 255.
        data += char(uint8_t((v >> 8) + 128));
        break;
      case WavEncoding::PCM16:
        Put16(data, uint16_t(v));
        break;
      case WavEncoding::PCM24:
        // A zero low byte followed by the 16-bit value stores v * 256 as a little-endian 24-bit
        // sample.
        data += char(0);
        Put16(data, uint16_t(v));
        break;
      case WavEncoding::FLOAT32: {
        // Scaled so that -32768 maps to exactly -1.0.
        const float f = float(v) / 32768.0f;
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(data, u);
        break;
      }
    }
  }
  const int bits = encoding == WavEncoding::PCM8    ? 8
                   : encoding == WavEncoding::PCM16 ? 16
                   : encoding == WavEncoding::PCM24 ? 24
                                                    : 32;
  // Format 3 is IEEE float and format 1 is integer PCM.
  const int format = encoding == WavEncoding::FLOAT32 ? 3 : 1;
  return Header(channels, rate, uint32_t(data.size()), bits, format) + data;
}

std::string FloatWAVFile(const std::vector<double>& samples, int channels, int rate, int bits) {
  std::string data;
  for (double v : samples) {
    if (bits == 64) {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      // The double's bit pattern goes out low word first, which is little-endian order.
      Put32(data, uint32_t(u));
      Put32(data, uint32_t(u >> 32));
    } else {
      const float f = float(v);
      uint32_t u;
      std::memcpy(&u, &f, 4);
      Put32(data, u);
    }
  }
  return Header(channels, rate, uint32_t(data.size()), bits, 3) + data;
}

std::string RF64File(const std::vector<int16_t>& samples, int channels, int rate) {
  std::string data;
  for (int16_t v : samples) Put16(data, uint16_t(v));
  const auto put64 = [](std::string& s, uint64_t v) {
    Put32(s, uint32_t(v));
    Put32(s, uint32_t(v >> 32));
  };
  // The header is 80 bytes: 12 for RF64, the size and WAVE, then 36 for ds64, 24 for fmt and 8 for
  // the data header. Less its first 8 bytes, that leaves 72. The all-ones sizes send readers to
  // the ds64 values.
  const uint32_t block = uint32_t(channels) * 2;
  std::string s = "RF64";
  Put32(s, 0xFFFFFFFF);
  s += "WAVEds64";
  Put32(s, 28);
  put64(s, 72 + data.size());  // the RIFF size: the file less its first 8 bytes
  put64(s, data.size());
  put64(s, data.size() / block);  // frames
  Put32(s, 0);                    // no table of other chunks' sizes
  s += "fmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, uint32_t(channels));
  Put32(s, uint32_t(rate));
  Put32(s, uint32_t(rate) * block);
  Put16(s, block);
  Put16(s, 16);
  s += "data";
  Put32(s, 0xFFFFFFFF);
  return s + data;
}
