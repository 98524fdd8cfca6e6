// wav.cpp -- WAV files decoded whole through libsndfile's virtual input, a stretch at a time.
#include "platform/sound/wav.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/files/bytesource.h"
#include "platform/signals.h"

namespace {

constexpr sf_count_t STEPFRAMES = 1 << 16;  // most frames decoded between two looks for a signal

// The source as libsndfile's virtual input.
sf_count_t Length(void* source) {
  return sf_count_t(static_cast<SourceStream*>(source)->Size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* source) {
  auto& s = *static_cast<SourceStream*>(source);
  return s.Seek(offset, whence) ? sf_count_t(s.Tell()) : -1;
}

sf_count_t Read(void* to, sf_count_t count, void* source) {
  return sf_count_t(
      static_cast<SourceStream*>(source)->Read(to, size_t(std::max<sf_count_t>(count, 0))));
}

sf_count_t Tell(void* source) {
  return sf_count_t(static_cast<SourceStream*>(source)->Tell());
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

bool DecodeWAV(ByteSource& source, DecodedSound& out, std::string& why) {
  SourceStream stream(source);
  const size_t size = size_t(source.Size());
  SF_VIRTUAL_IO io{Length, Seek, Read, nullptr, Tell};
  SF_INFO info{};
  OpenFile open;
  {
    // A failed open leaves its reason in one text for the whole process: sounds decode on
    // several threads at once, so the open and the reading of that text go one at a time.
    static std::mutex opening;
    std::lock_guard<std::mutex> hold(opening);
    open.file = sf_open_virtual(&io, SFM_READ, &info, &stream);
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
  why = FormatFault(info.channels, info.samplerate);
  if (!why.empty()) return false;
  const size_t channels = size_t(info.channels);
  const sf_count_t maxframes = sf_count_t(info.samplerate) * MAXSOUNDSECONDS;
  // The header's count, which libsndfile has already held against the file's length.
  if (info.frames > maxframes) {
    why = SoundTooLong();
    return false;
  }

  // Room for the header's count, within what so many bytes can hold (4-bit ADPCM at most packs
  // two samples a byte; rarer encodings grow the result as they go).
  SoundWriter writer(out);
  writer.Begin(info.channels, info.samplerate,
               std::min(size_t(std::max<sf_count_t>(info.frames, 0)), size * 2 / channels));
  sf_count_t filled = 0;  // frames decoded
  // A step needs no more room than the frames the header counts: a full step's buffers,
  // zero-filled on every call, cost a short sound far more than its decoding.
  const sf_count_t step = std::min(STEPFRAMES, std::max<sf_count_t>(info.frames, 1));
  std::vector<int16_t> shorts(size_t(step) * channels);
  std::vector<float> floats(IsFloat(info.format) ? shorts.size() : 0);
  for (;;) {
    if (WayOutStops()) {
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
    filled += got;
    if (filled > maxframes) {
      why = SoundTooLong();
      return false;
    }
    if (!writer.Put(shorts.data(), size_t(got), why)) return false;
  }
  if (sf_error(open.file) != SF_ERR_NO_ERROR) {
    why = std::string("damaged WAV sound (") + sf_strerror(open.file) + ")";
    return false;
  }
  return writer.End(why);
}
