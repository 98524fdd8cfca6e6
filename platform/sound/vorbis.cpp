// vorbis.cpp -- Ogg Vorbis streams decoded whole from memory through libvorbisfile.
#include "platform/sound/vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/signals.h"

namespace {

// The file's bytes as a stream libvorbisfile reads, seeks and tells.
struct Memory {
  const uint8_t* bytes;
  size_t size;
  size_t pos;
};

size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
  Memory& m = *static_cast<Memory*>(source);
  if (size == 0) return 0;
  const size_t items = std::min(count, (m.size - m.pos) / size);
  std::memcpy(to, m.bytes + m.pos, items * size);
  m.pos += items * size;
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  Memory& m = *static_cast<Memory*>(source);
  ogg_int64_t base;
  switch (whence) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = ogg_int64_t(m.pos);
      break;
    case SEEK_END:
      base = ogg_int64_t(m.size);
      break;
    default:
      return -1;
  }
  if (offset < -base || offset > ogg_int64_t(m.size) - base) return -1;
  m.pos = size_t(base + offset);
  return 0;
}

long TellMemory(void* source) {
  return long(static_cast<Memory*>(source)->pos);
}

// True when the first Ogg page begins a Vorbis stream: its first packet is the identification
// header. Tells a broken Vorbis file from an Ogg file of some other kind.
bool StartsVorbis(const uint8_t* bytes, size_t size) {
  if (size < 27) return false;
  const size_t body = 27 + size_t(bytes[26]);
  return size >= body + 7 && std::memcmp(bytes + body, "\x01vorbis", 7) == 0;
}

// Closes an opened decoder on every way out.
struct OpenFile {
  OggVorbis_File vf;
  bool open = false;
  ~OpenFile() {
    if (open) ov_clear(&vf);
  }
};

}  // namespace

bool DecodeVorbis(const uint8_t* bytes, size_t size, DecodedSound& out, std::string& why) {
  Memory memory{bytes, size, 0};
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OpenFile file;
  const int opened = ov_open_callbacks(&memory, &file.vf, nullptr, 0, callbacks);
  if (opened < 0) {
    const bool other = opened == OV_ENOTVORBIS && !StartsVorbis(bytes, size);
    why = other ? NOTASOUND : "cannot be decoded";
    return false;
  }
  file.open = true;

  const vorbis_info* info = ov_info(&file.vf, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    why = "is neither mono nor stereo";
    return false;
  }
  if (info->rate <= 0 || info->rate > MAXSOUNDRATE) {
    why = "has an unusable sample rate";
    return false;
  }
  const int channels = info->channels;
  const long rate = info->rate;
  const size_t maxframes = size_t(rate) * MAXSOUNDSECONDS;

  // Decode straight into the result, sized from the stream's own count where it gives one
  // (within what so many bytes can hold: the count is the file's word, not a fact).
  std::vector<int16_t>& samples = out.samples;
  const ogg_int64_t total = ov_pcm_total(&file.vf, -1);
  const size_t frames = std::min({total > 0 ? size_t(total) : size_t(rate), maxframes, size * 64});
  samples.assign(frames * size_t(channels) + 4096 * size_t(channels), 0);
  size_t filled = 0;
  const int bigendian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
  int link = -1;
  for (;;) {
    if (SignalStops()) {
      why = "interrupted";
      return false;
    }
    if (samples.size() - filled < 4096 * size_t(channels))
      samples.resize(samples.size() + samples.size() / 2);
    const size_t room = std::min<size_t>((samples.size() - filled) * 2, 1 << 20);
    int section = 0;
    const long got = ov_read(&file.vf, reinterpret_cast<char*>(samples.data() + filled), int(room),
                             bigendian, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the stream: go on after it
    if (got < 0) {
      why = "cannot be decoded";
      return false;
    }
    if (section != link) {
      const vorbis_info* now = ov_info(&file.vf, -1);
      if (!now || now->channels != channels || now->rate != rate) {
        why = "changes its channels or rate";
        return false;
      }
      link = section;
    }
    filled += size_t(got) / 2;
    if (filled / size_t(channels) > maxframes) {
      why = SoundTooLong();
      return false;
    }
  }
  samples.resize(filled - filled % size_t(channels));
  out.channels = channels;
  out.rate = int(rate);
  return true;
}
