// vorbis.cpp -- Ogg Vorbis streams decoded whole from memory through libvorbisfile.
#include "platform/sound/vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/files/memorystream.h"
#include "platform/signals.h"

namespace {

constexpr size_t SCANBYTES = size_t(1) << 20;      // bytes walked between two looks for a signal
constexpr size_t STRETCHFRAMES = size_t(1) << 16;  // frames decoded at most between two looks

// A few bytes that libvorbisfile is given in place of the file's own.
struct Patch {
  size_t at;
  std::vector<uint8_t> bytes;
};

// The file's bytes as a stream libvorbisfile reads, seeks and tells.
struct Memory {
  const uint8_t* bytes;
  size_t size;
  MemoryStream stream;
  std::vector<Patch> patches;
  bool stopped = false;  // an exit signal stopped the reading: the stream ended there
};

size_t ReadMemory(void* to, size_t size, size_t count, void* source) {
  Memory& m = *static_cast<Memory*>(source);
  if (size == 0) return 0;
  // Opening and decoding read a stretch at a time; a pending exit signal ends the stream between
  // two, so that libvorbisfile gives up at once.
  if (m.stopped || SignalStops()) {
    m.stopped = true;
    return 0;
  }
  const size_t items = std::min(count, m.stream.Left() / size);
  const size_t from = m.stream.Tell(), to_end = from + m.stream.Read(to, items * size);
  for (const Patch& p : m.patches) {
    const size_t lo = std::max(p.at, from), hi = std::min(p.at + p.bytes.size(), to_end);
    if (lo < hi) std::memcpy(static_cast<uint8_t*>(to) + (lo - from), &p.bytes[lo - p.at], hi - lo);
  }
  return items;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  return static_cast<Memory*>(source)->stream.Seek(offset, whence) ? 0 : -1;
}

long TellMemory(void* source) {
  return long(static_cast<Memory*>(source)->stream.Tell());
}

// True when the first Ogg page begins a Vorbis stream: its first packet is the identification
// header. Tells a broken Vorbis file from an Ogg file of some other kind.
bool StartsVorbis(const uint8_t* bytes, size_t size) {
  if (size < 27) return false;
  const size_t body = 27 + size_t(bytes[26]);
  return size >= body + 7 && std::memcmp(bytes + body, "\x01vorbis", 7) == 0;
}

// True when the first packet that begins on page does not end on it: every lacing value is 255.
bool PacketGoesOn(const ogg_page& page) {
  const int segments = page.header[26];
  for (int i = 0; i < segments; i++)
    if (page.header[27 + i] < 255) return false;
  return segments > 0;
}

// The comment header that begins on page, at offset in the file, given as an empty one: no
// vendor, no comment, the framing bit; the page's checksum made anew.
void EmptyComments(const ogg_page& page, size_t offset, std::vector<Patch>& patches) {
  std::vector<uint8_t> copy(page.header, page.header + page.header_len);
  copy.insert(copy.end(), page.body, page.body + page.body_len);
  ogg_page fixed{copy.data(), page.header_len, copy.data() + page.header_len, page.body_len};
  std::memset(fixed.body + 7, 0, 8);
  fixed.body[15] = 1;
  ogg_page_checksum_set(&fixed);
  patches.push_back(Patch{offset + 22, std::vector<uint8_t>(copy.begin() + 22, copy.begin() + 26)});
  patches.push_back(Patch{offset + size_t(page.header_len) + 7,
                          std::vector<uint8_t>(fixed.body + 7, fixed.body + 16)});
}

// Walks the file's Ogg pages as libogg finds them, a stretch at a time. The game reads no
// comment, and libvorbis copies a comment header byte by byte in one step that no signal can
// stop (seconds for hundreds of megabytes), so each Vorbis stream's comment header that does not
// end on its first page is read by libvorbisfile as an empty one. cut is set when a stream that
// begins in the file lacks its last page (the one marked as its end). False ("interrupted") when
// an exit signal stops the walk.
bool WalkPages(Memory& memory, bool& cut, std::string& why) {
  struct Stream {
    long serial;
    bool vorbis;
    int pages;
    bool ended;
  };
  std::vector<Stream> streams;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  size_t fed = 0, offset = 0;  // offset: where in the file the page looked for next begins
  for (;;) {
    ogg_page page;
    const long n = ogg_sync_pageseek(&sync, &page);
    if (n < 0) {
      offset += size_t(-n);  // bytes that begin no page
      continue;
    }
    if (n == 0) {
      if (fed == memory.size) break;
      if (SignalStops()) {
        ogg_sync_clear(&sync);
        why = "interrupted";
        return false;
      }
      const size_t step = std::min(SCANBYTES, memory.size - fed);
      std::memcpy(ogg_sync_buffer(&sync, long(step)), memory.bytes + fed, step);
      ogg_sync_wrote(&sync, long(step));
      fed += step;
      continue;
    }
    const long serial = ogg_page_serialno(&page);
    auto stream = std::find_if(streams.begin(), streams.end(),
                               [serial](const Stream& s) { return s.serial == serial; });
    if (ogg_page_bos(&page)) {
      const bool vorbis = page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
      if (stream == streams.end())
        stream = streams.insert(streams.end(), Stream{serial, vorbis, 0, false});
      *stream = Stream{serial, vorbis, 0, false};
    }
    if (stream != streams.end() && ogg_page_eos(&page)) stream->ended = true;
    if (stream != streams.end() && ++stream->pages == 2 && stream->vorbis &&
        !ogg_page_continued(&page) && page.body_len >= 16 &&
        std::memcmp(page.body, "\x03vorbis", 7) == 0 && PacketGoesOn(page))
      EmptyComments(page, offset, memory.patches);
    offset += size_t(n);
  }
  ogg_sync_clear(&sync);
  cut = std::any_of(streams.begin(), streams.end(), [](const Stream& s) { return !s.ended; });
  return true;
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
  Memory memory{bytes, size, MemoryStream(bytes, size), {}, false};
  bool cut = false;
  if (!WalkPages(memory, cut, why)) return false;
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  OpenFile file;
  const int opened = ov_open_callbacks(&memory, &file.vf, nullptr, 0, callbacks);
  if (memory.stopped) {
    why = "interrupted";
    return false;
  }
  if (opened < 0) {
    const bool other = opened == OV_ENOTVORBIS && !StartsVorbis(bytes, size);
    why = other ? NOTASOUND : "cannot be decoded";
    return false;
  }
  file.open = true;
  // A stream cut short would decode as far as it goes, as if it were whole.
  if (cut) {
    why = "damaged Ogg Vorbis sound (file ends early)";
    return false;
  }

  const vorbis_info* info = ov_info(&file.vf, -1);
  why = info ? FormatFault(info->channels, info->rate) : FormatFault(0, 0);
  if (!why.empty()) return false;
  const int channels = info->channels;
  const long rate = info->rate;
  const size_t maxframes = size_t(rate) * MAXSOUNDSECONDS;

  // The result is sized from the stream's own count where it gives one (within what so many
  // bytes can hold: the count is the file's word, not a fact).
  const ogg_int64_t total = ov_pcm_total(&file.vf, -1);
  SoundWriter writer(out);
  writer.Begin(channels, int(rate),
               total > 0 ? std::min({size_t(total), maxframes, size * 64}) : 0);
  std::vector<int16_t> stretch(STRETCHFRAMES * size_t(channels));
  size_t filled = 0;  // frames decoded
  const int bigendian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
  int link = -1;
  for (;;) {
    if (SignalStops()) {
      why = "interrupted";
      return false;
    }
    int section = 0;
    const long got = ov_read(&file.vf, reinterpret_cast<char*>(stretch.data()),
                             int(stretch.size() * 2), bigendian, 2, 1, &section);
    if (got == 0) {
      if (!memory.stopped) break;
      why = "interrupted";
      return false;
    }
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
    // ov_read gives whole frames.
    const size_t frames = size_t(got) / 2 / size_t(channels);
    filled += frames;
    if (filled > maxframes) {
      why = SoundTooLong();
      return false;
    }
    if (!writer.Put(stretch.data(), frames, why)) return false;
  }
  return writer.End(why);
}
