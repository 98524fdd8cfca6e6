// wav.cpp -- WAV files decoded whole from memory through libsndfile's virtual input.
#include "platform/sound/wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/signals.h"

namespace {

constexpr sf_count_t STEPFRAMES = 1 << 16;  // most frames decoded between two looks for a signal

// The file's bytes as libsndfile's virtual input.
struct Memory {
  const uint8_t* bytes;
  sf_count_t size;
  sf_count_t pos;
};

sf_count_t Length(void* source) {
  return static_cast<Memory*>(source)->size;
}

sf_count_t Seek(sf_count_t offset, int whence, void* source) {
  Memory& m = *static_cast<Memory*>(source);
  const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.pos : m.size;
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  if (offset < -base || offset > m.size - base) return -1;
  m.pos = base + offset;
  return m.pos;
}

sf_count_t Read(void* to, sf_count_t count, void* source) {
  Memory& m = *static_cast<Memory*>(source);
  const sf_count_t n = std::max<sf_count_t>(0, std::min(count, m.size - m.pos));
  std::memcpy(to, m.bytes + m.pos, size_t(n));
  m.pos += n;
  return n;
}

sf_count_t Tell(void* source) {
  return static_cast<Memory*>(source)->pos;
}

// Closes an opened file on every way out.
struct OpenFile {
  SNDFILE* file = nullptr;
  ~OpenFile() {
    if (file) sf_close(file);
  }
};

bool IsFloat(int format) {
  const int sub = format & SF_FORMAT_SUBMASK;
  return sub == SF_FORMAT_FLOAT || sub == SF_FORMAT_DOUBLE;
}

int16_t FromFloat(float v) {
  // libsndfile gives floats as stored: full scale is 1.0, louder is clipped.
  const float clipped = std::isnan(v) ? 0.0f : std::min(1.0f, std::max(-1.0f, v));
  return int16_t(std::lrint(clipped * 32767.0f));
}

}  // namespace

bool IsWAV(const uint8_t* bytes, size_t size) {
  if (size < 12 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
  return std::memcmp(bytes, "RIFF", 4) == 0 || std::memcmp(bytes, "RIFX", 4) == 0 ||
         std::memcmp(bytes, "RF64", 4) == 0;
}

bool DecodeWAV(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why) {
  Memory memory{bytes, sf_count_t(size), 0};
  SF_VIRTUAL_IO io{Length, Seek, Read, nullptr, Tell};
  SF_INFO info{};
  OpenFile open;
  {
    // A failed open leaves its reason in one text for the whole process: sounds decode on
    // several threads at once, so the open and the reading of that text go one at a time.
    static std::mutex opening;
    std::lock_guard<std::mutex> hold(opening);
    open.file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (!open.file) {
      why = std::string("damaged WAV sound (") + sf_strerror(nullptr) + ")";
      return false;
    }
  }
  const int type = info.format & SF_FORMAT_TYPEMASK;
  if (type != SF_FORMAT_WAV && type != SF_FORMAT_WAVEX && type != SF_FORMAT_RF64) {
    why = NOTASOUND;
    return false;
  }
  if (info.channels != 1 && info.channels != 2) {
    why = "is neither mono nor stereo";
    return false;
  }
  if (info.samplerate <= 0 || info.samplerate > MAXSOUNDRATE) {
    why = "has an unusable sample rate";
    return false;
  }
  const size_t channels = size_t(info.channels);
  const sf_count_t maxframes = sf_count_t(info.samplerate) * MAXSOUNDSECONDS;
  // The header's count, which libsndfile has already held against the file's length.
  if (info.frames > maxframes) {
    why = SoundTooLong();
    return false;
  }

  std::vector<int16_t>& samples = out.samples;
  // Room for the header's count, within what so many bytes can hold (4-bit ADPCM at most packs
  // two samples a byte; rarer encodings grow the vector as they go).
  samples.reserve(std::min(size_t(std::max<sf_count_t>(info.frames, 0)) * channels, size * 2));
  // A step needs no more room than the frames the header counts: a full step's buffers,
  // zero-filled on every call, cost a short sound far more than its decoding.
  const sf_count_t step = std::min(STEPFRAMES, std::max<sf_count_t>(info.frames, 1));
  std::vector<int16_t> shorts(size_t(step) * channels);
  std::vector<float> floats(IsFloat(info.format) ? shorts.size() : 0);
  for (;;) {
    if (SignalStops()) {
      why = "interrupted";
      return false;
    }
    sf_count_t got;
    if (IsFloat(info.format)) {
      got = sf_readf_float(open.file, floats.data(), step);
      for (size_t i = 0; i < size_t(std::max<sf_count_t>(got, 0)) * channels; i++)
        shorts[i] = FromFloat(floats[i]);
    } else {
      got = sf_readf_short(open.file, shorts.data(), step);
    }
    if (got <= 0) break;
    samples.insert(samples.end(), shorts.begin(),
                   shorts.begin() + ptrdiff_t(size_t(got) * channels));
    if (sf_count_t(samples.size() / channels) > maxframes) {
      why = SoundTooLong();
      return false;
    }
  }
  if (sf_error(open.file) != SF_ERR_NO_ERROR) {
    why = std::string("damaged WAV sound (") + sf_strerror(open.file) + ")";
    return false;
  }
  out.channels = info.channels;
  out.rate = info.samplerate;
  return true;
}
