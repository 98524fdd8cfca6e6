// vorbis.cpp -- Ogg Vorbis streams decoded whole through libvorbisfile, read a stretch at a time.
#include "platform/sound/vorbis.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files/byteorder.h"
#include "platform/files/bytesource.h"
#include "platform/signals.h"

namespace {

constexpr size_t SCANBYTES = size_t(1) << 20;      // bytes walked between two looks for a signal
constexpr size_t STRETCHFRAMES = size_t(1) << 16;  // frames decoded at most between two looks

// A few bytes that libvorbisfile is given in place of the file's own.
struct Patch {
  long long at;
  std::vector<uint8_t> bytes;
};

// The file's bytes as a stream libvorbisfile reads, seeks and tells, with the patches laid over.
struct Reading {
  SourceStream stream;
  std::vector<Patch> patches;
};

size_t ReadStream(void* to, size_t size, size_t count, void* source) {
  Reading& r = *static_cast<Reading*>(source);
  if (size == 0) return 0;
  // Opening and decoding read a stretch at a time; a pending exit signal ends the stream between
  // two, so that libvorbisfile gives up at once (the source remembers why).
  if (SignalStops()) r.stream.Source().Fail("interrupted");
  const long long left = r.stream.Size() - r.stream.Tell();
  const size_t items = std::min(count, size_t(std::max(left, 0LL)) / size);
  const long long from = r.stream.Tell();
  const size_t got = r.stream.Read(to, items * size);
  const long long to_end = from + static_cast<long long>(got);
  for (const Patch& p : r.patches) {
    const long long lo = std::max(p.at, from);
    const long long hi = std::min(p.at + static_cast<long long>(p.bytes.size()), to_end);
    if (lo < hi)
      std::memcpy(static_cast<uint8_t*>(to) + (lo - from), &p.bytes[size_t(lo - p.at)],
                  size_t(hi - lo));
  }
  return got / size;
}

int SeekStream(void* source, ogg_int64_t offset, int whence) {
  return static_cast<Reading*>(source)->stream.Seek(offset, whence) ? 0 : -1;
}

long TellStream(void* source) {
  return long(static_cast<Reading*>(source)->stream.Tell());
}

// The opening bytes of the file's first Ogg page, read once for the two looks below.
struct FirstPage {
  explicit FirstPage(ByteSource& source) : size(source.Read(0, bytes, sizeof bytes)) {}
  // The first packet when it begins as a Vorbis identification header and the page holds at least
  // length bytes of it; null otherwise.
  const uint8_t* Identification(size_t length) const {
    if (size < 27) return nullptr;
    const size_t body = 27 + size_t(bytes[26]);
    if (size < body + length || std::memcmp(bytes + body, "\x01vorbis", 7) != 0) return nullptr;
    return bytes + body;
  }
  uint8_t bytes[27 + 255 + 30];
  size_t size;
};

// True when the first Ogg page begins a Vorbis stream: its first packet is the identification
// header. Tells a broken Vorbis file from an Ogg file of some other kind.
bool StartsVorbis(const FirstPage& first) {
  return first.Identification(7) != nullptr;
}

// The refusal of the channels or rate that the identification header on the file's first page
// gives, so that such a file is refused before the rest of it is read. "" when the file begins
// with no such header, or with one that libvorbis would refuse by itself ("cannot be decoded"):
// no channel, no rate, unusable block sizes, no framing bit.
std::string HeaderFault(const FirstPage& first) {
  if (first.size < 27 || (first.bytes[5] & 0x02) == 0) return "";  // not a stream's first page
  const uint8_t* id = first.Identification(30);
  if (!id || Le32(id + 7) != 0) return "";
  const long channels = id[11], rate = long(Le32(id + 12));
  const int small = id[28] & 15, large = id[28] >> 4;
  if (channels < 1 || rate < 1 || small < 6 || large < small || large > 13 || !(id[29] & 1))
    return "";
  return FormatFault(channels, rate);
}

// The packet that goes on past the page at offset (its header and body in bytes) is ended on that
// page: the last lacing value, 255, becomes 254, so libogg takes the packet as whole there and
// never gathers the rest (the segments that go on at the start of the pages after are skipped,
// since no packet is in progress). The page's last byte is thereby left outside it, a stray byte
// that the page search steps over. With comments set, the packet is the comment header that
// begins the page, given as an empty one: no vendor, no comment, the framing bit. The page's
// checksum is made anew over the shortened page.
void EndOnPage(std::vector<uint8_t> bytes, long long offset, bool comments,
               std::vector<Patch>& patches) {
  const long header = 27 + bytes[26];
  ogg_page fixed{bytes.data(), header, bytes.data() + header, long(bytes.size()) - header - 1};
  fixed.header[header - 1] = 254;
  if (comments) {
    std::memset(fixed.body + 7, 0, 8);
    fixed.body[15] = 1;
    patches.push_back(
        Patch{offset + header + 7, std::vector<uint8_t>(fixed.body + 7, fixed.body + 16)});
  }
  ogg_page_checksum_set(&fixed);
  patches.push_back(
      Patch{offset + 22, std::vector<uint8_t>(bytes.begin() + 22, bytes.begin() + header)});
}

std::vector<uint8_t> PageBytes(const ogg_page& page) {
  std::vector<uint8_t> bytes(page.header, page.header + page.header_len);
  bytes.insert(bytes.end(), page.body, page.body + page.body_len);
  return bytes;
}

// A logical stream as the walk through the pages finds it.
struct Stream {
  long serial;
  bool vorbis;
  int pages;
  bool ended;
  long packets;                // packets ended so far, as libogg will see them
  long next;                   // the page number that follows
  bool going;                  // a packet goes on past the last page,
  long long start;             // which began on the page at this offset,
  std::vector<uint8_t> first;  // whose bytes these are
};

// Follows a Vorbis stream's packets over one more of its pages, at offset, as libogg will gather
// them; ends on its first page the comment header that goes on past it, and ends any later packet
// that goes on over a page of its own on the page where it began.
void Follow(Stream& s, const ogg_page& page, long long offset, std::vector<Patch>& patches) {
  s.pages++;
  const int segments = page.header[26];
  const long number = long(ogg_page_pageno(&page));
  if (number != s.next) s.going = false;  // over lost pages libogg drops the packet in progress
  s.next = number + 1;
  int i = 0;
  if (ogg_page_continued(&page)) {
    // The segments up to the first that ends a packet go on with the packet in progress, or are
    // skipped when none is.
    while (i < segments && page.header[27 + i] == 255) i++;
    const bool over = i == segments;  // no packet ends here
    if (s.going && over) {
      if (s.packets >= 2) {
        EndOnPage(std::move(s.first), s.start, false, patches);
        s.going = false;
      }
      return;
    }
    if (s.going) s.packets++;
    s.going = false;
    if (over) return;
    i++;
  } else {
    s.going = false;
  }
  int begins = i;  // the first segment of the page's last packet
  for (; i < segments; i++) {
    if (page.header[27 + i] < 255) {
      s.packets++;
      begins = i + 1;
    }
  }
  if (begins == segments) return;  // every packet begun here ends here
  if (s.pages == 2 && begins == 0 && page.body_len >= 16 &&
      std::memcmp(page.body, "\x03vorbis", 7) == 0) {
    EndOnPage(PageBytes(page), offset, true, patches);
    s.packets++;  // as libogg will see it: ended here
    return;
  }
  s.going = true;
  s.start = offset;
  s.first = PageBytes(page);
}

// Walks the file's Ogg pages as libogg finds them, a stretch at a time. The game reads no
// comment, and libvorbis copies a comment header byte by byte in one step that no signal can
// stop (seconds for hundreds of megabytes), so each Vorbis stream's comment header that does not
// end on its first page is read by libvorbisfile as an empty one that ends there. Any later packet
// that goes on over a page of its own (more than 64 KiB, far more than a setup header or a
// packet of sound needs) is ended on the page where it begins, so libogg never gathers a long
// packet in memory: a damaged packet, in place of a long one. cut is set when a stream that
// begins in the file lacks its last page (the one marked as its end). end is set to where the
// last page ends. False, why set to the source's reason, when a read fails or an exit signal
// stops the walk ("interrupted").
bool WalkPages(ByteSource& source, std::vector<Patch>& patches, bool& cut, long long& end,
               std::string& why) {
  std::vector<Stream> streams;
  bool lost_end = false;  // a stream that lacked its last page was followed by another
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  long long fed = 0, offset = 0;  // offset: where in the file the page looked for next begins
  for (;;) {
    ogg_page page;
    const long n = ogg_sync_pageseek(&sync, &page);
    if (n < 0) {
      offset += -n;  // bytes that begin no page
      continue;
    }
    if (n == 0) {
      if (fed == source.Size()) break;
      if (SignalStops()) source.Fail("interrupted");
      const size_t step = size_t(std::min<long long>(SCANBYTES, source.Size() - fed));
      if (source.Read(fed, ogg_sync_buffer(&sync, long(step)), step) != step) {
        ogg_sync_clear(&sync);
        why = source.Why();
        return false;
      }
      ogg_sync_wrote(&sync, long(step));
      fed += static_cast<long long>(step);
      continue;
    }
    const long serial = ogg_page_serialno(&page);
    auto stream = std::find_if(streams.begin(), streams.end(),
                               [serial](const Stream& s) { return s.serial == serial; });
    if (ogg_page_bos(&page)) {
      const bool vorbis = page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0;
      // A stream of the chain begun again under the same serial number: the one before it ended
      // here, with or without its last page.
      if (stream == streams.end())
        stream = streams.insert(streams.end(), Stream{});
      else if (!stream->ended)
        lost_end = true;
      *stream = Stream{serial, vorbis, 0, false, 0, ogg_page_pageno(&page), false, 0, {}};
    }
    if (stream != streams.end() && ogg_page_eos(&page)) stream->ended = true;
    if (stream != streams.end() && stream->vorbis) Follow(*stream, page, offset, patches);
    offset += n;
    end = offset;
  }
  ogg_sync_clear(&sync);
  cut = lost_end ||
        std::any_of(streams.begin(), streams.end(), [](const Stream& s) { return !s.ended; });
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

bool DecodeVorbis(ByteSource& source, DecodedSound& out, std::string& why) {
  const FirstPage first(source);
  why = HeaderFault(first);
  if (!why.empty()) return false;
  std::vector<Patch> patches;
  bool cut = false;
  long long end = 0;
  if (!WalkPages(source, patches, cut, end, why)) return false;
  // libvorbisfile sees the file up to the end of its last page: it looks for that page from the
  // end back, and over bytes of no page after it, it reads every stretch again for each stretch
  // it steps back.
  Reading reading{SourceStream(source, end), std::move(patches)};
  const ov_callbacks callbacks{ReadStream, SeekStream, nullptr, TellStream};
  OpenFile file;
  const int opened = ov_open_callbacks(&reading, &file.vf, nullptr, 0, callbacks);
  file.open = opened == 0;  // a failed open has cleared itself
  if (source.Failed()) {
    why = source.Why();
    return false;
  }
  if (opened < 0) {
    const bool other = opened == OV_ENOTVORBIS && !StartsVorbis(first);
    why = other ? NOTASOUND : "cannot be decoded";
    return false;
  }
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
  const size_t size = size_t(source.Size());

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
      if (!source.Failed()) break;
      why = source.Why();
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
