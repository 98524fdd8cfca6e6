// vorbis.cpp -- Ogg Vorbis streams decoded whole through libvorbisfile, read a stretch at a time.
#include "platform/sound/vorbis.h"

#include <pthread.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/files/byteorder.h"
#include "platform/files/bytesource.h"
#include "platform/loaderror.h"
#include "platform/signals.h"
#include "platform/worker.h"

namespace {

constexpr size_t STEPBYTES = size_t(64) << 10;     // bytes walked between two looks for a signal
constexpr size_t STRETCHFRAMES = size_t(1) << 16;  // frames decoded at most between two looks

// What libogg keeps for the walk's states of the streams together (room for bodies and lacing
// values, which it never gives back), and every link's header packets together, which
// libvorbisfile keeps to the end. A packet of sound is a few KiB, a comment header with cover art
// a MiB or so; nine loads side by side stay within a few tens of MiB.
constexpr long long MAXPACKETBYTES = 2LL << 20;
const char LONGPACKET[] = "has a packet of more than 2 MiB";
const char LONGPACKETS[] = "has packets of more than 2 MiB at once";
const char LONGHEADERS[] = "has Vorbis headers of more than 2 MiB";
// Streams begun or open at once, far above any real file's mix (Theora, Vorbis, Skeleton): each
// costs libogg 28 KiB while a packet of it is in progress, and libvorbisfile looks through the
// streams that begin together once for each of them.
constexpr size_t MAXSTREAMS = 64;
// libvorbisfile keeps every link of a chain (the streams begun together) to the end, its headers
// and its codebooks unpacked: ~100 KiB for a link of the game's kind, far more for a hostile one.
constexpr int MAXLINKS = 16;
// The codebooks of every link, in entries and values, as libvorbis unpacks them and builds its
// decoding tables: a link of the game's kind has under 20 000, while a few bytes of setup header
// can ask for GiBs, and seconds of work in one call that no signal stops (here ~10 MiB, 0.2 s).
// It sorts a book's codewords on the stack, 12 bytes an entry: at most a tenth of the stack.
constexpr long long MAXBOOKVALUES = 1LL << 20;
constexpr long long MAXBOOKENTRIES = 1LL << 16;
// What libvorbis keeps of each comment beyond its bytes: a block of its own (32 bytes at least,
// even for an empty one), its pointer and its length.
constexpr long long COMMENTBYTES = 48;
// What looking for pages among bytes that are none costs libogg in each stretch walked, and
// libvorbisfile each time it reads the stretch again: checksums of would-be pages that turn out
// false (a damaged page its own bytes, bytes made of page starts up to 64 KiB each), and about
// LOOKBYTES for each look that finds none.
constexpr long long FALSEPAGEBYTES = 128LL << 10;
constexpr long long LOOKBYTES = 16;
// What libvorbisfile may ask for, opening and decoding: a file a little more than once, while
// its searches for a link's last page step back one page for each 64 KiB they read, and over
// bytes of no page read every 64 KiB again for each 64 KiB they step back.
constexpr long long READFACTOR = 2;
constexpr long long READBYTES = 16LL << 20;
const char MUCHREADING[] = "takes too much reading to decode";

// libvorbisfile's stream: the file up to the end of its last page, and what it may still ask for.
struct Stream {
  SourceStream bytes;
  long long left;
};

// Only memory can run out in a read, and no exception may cross libvorbisfile: the source fails.
// A read that fails gives 0 with errno set, which libvorbisfile tells from the end of the file.
size_t ReadStream(void* to, size_t size, size_t count, void* stream) noexcept {
  Stream& s = *static_cast<Stream*>(stream);
  ByteSource& source = s.bytes.Source();
  try {
    if (size == 0) return 0;
    // Opening and decoding read a stretch at a time; a pending exit signal ends the stream
    // between two, so that libvorbisfile gives up at once (the source remembers why).
    if (WayOutStops()) source.Fail("interrupted");
    s.left -= static_cast<long long>(std::min<unsigned long long>(count, LLONG_MAX / size) * size);
    if (s.left < 0) source.Fail(MUCHREADING);
    const long long left = s.bytes.Size() - s.bytes.Tell();
    const size_t items = std::min(count, size_t(std::max(left, 0LL)) / size);
    const size_t got = s.bytes.Read(to, items * size) / size;
    if (got == 0 && source.Failed()) errno = EIO;
    return got;
  } catch (...) {
    source.Fail(OUTOFMEMORY);
    errno = ENOMEM;
    return 0;
  }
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

// A packet's bits as libogg's oggpack_read gives them, least significant first: -1 once a read
// would pass the end, and from then on.
struct Bits {
  long long Read(size_t n) {
    if (bit + n > size * 8) {
      bit = size * 8 + 1;
      return -1;
    }
    long long v = 0;
    for (size_t i = 0; i < n; i++, bit++)
      v |= static_cast<long long>((bytes[bit >> 3] >> (bit & 7)) & 1) << i;
    return v;
  }
  void Skip(long long n) { bit = std::min(bit + size_t(n), size * 8 + 1); }
  // Whole bytes not yet begun, as libvorbis counts them before it takes memory for a table.
  long long BytesLeft() const {
    return static_cast<long long>(size) - static_cast<long long>((bit + 7) / 8);
  }

  const uint8_t* bytes;
  size_t size;
  size_t bit = 0;
};

size_t Ilog(long long v) {
  size_t bits = 0;
  for (; v > 0; v >>= 1) bits++;
  return bits;
}

// n^dim, or more than limit when that passes it.
long long PowerUpTo(long long n, long long dim, long long limit) {
  long long power = 1;
  for (long long i = 0; i < dim && power <= limit; i++) power *= n;
  return power;
}

// The values on each axis of a lattice book: the greatest n with n^dim <= entries.
long long LatticeValues(long long entries, long long dim) {
  if (entries < 1 || dim < 1) return 0;
  long long n = std::max(1LL, static_cast<long long>(std::pow(double(entries), 1.0 / double(dim))));
  while (n > 1 && PowerUpTo(n, dim, entries) > entries) n--;
  while (PowerUpTo(n + 1, dim, entries) <= entries) n++;
  return n;
}

// Adds to values what the codebooks of a setup header (a packet that begins "\x05vorbis") take
// once libvorbis has unpacked them: each book's entries, and for a book that maps its entries to
// vectors, their values; a book of more than maxentries entries in use counts past
// MAXBOOKVALUES. Reads the books as libvorbis does; false where it would refuse them.
bool CountBooks(const uint8_t* packet, size_t size, long long maxentries, long long& values) {
  Bits bits{packet + 7, size - 7};
  const long long books = bits.Read(8) + 1;
  if (books <= 0) return false;
  for (long long book = 0; book < books && values <= MAXBOOKVALUES; book++) {
    if (bits.Read(24) != 0x564342) return false;
    const long long dim = bits.Read(16), entries = bits.Read(24);
    if (entries < 0 || Ilog(dim) + Ilog(entries) > 24) return false;
    if (values + entries > MAXBOOKVALUES) {
      values += entries;
      return true;
    }
    long long used = 0;  // entries given a codeword
    const long long ordered = bits.Read(1);
    if (ordered == 0) {
      const long long sparse = bits.Read(1);
      if ((entries * (sparse ? 1 : 5) + 7) / 8 > bits.BytesLeft()) return false;
      for (long long i = 0; i < entries; i++) {
        if (sparse && bits.Read(1) == 0) continue;
        if (bits.Read(5) < 0) return false;
        used++;
      }
    } else if (ordered == 1) {
      long long length = bits.Read(5) + 1;
      if (length == 0) return false;
      for (long long i = 0; i < entries; length++) {
        const long long n = bits.Read(Ilog(entries - i));
        if (n < 0 || length > 32 || n > entries - i || (n > 0 && (n - 1) >> (length - 1) > 1))
          return false;
        i += n;
      }
      used = entries;
    } else {
      return false;
    }
    values += used > maxentries ? MAXBOOKVALUES + 1 : entries;
    const long long map = bits.Read(4);
    if (map == 1 || map == 2) {
      bits.Skip(64);  // the least value and the step
      const long long quant = bits.Read(4) + 1;
      if (bits.Read(1) < 0) return false;
      const long long lookup = map == 1 ? LatticeValues(entries, dim) : entries * dim;
      if ((lookup * quant + 7) / 8 > bits.BytesLeft()) return false;
      bits.Skip(lookup * quant);
      values += lookup + used * dim;
    } else if (map != 0) {
      return false;
    }
  }
  return true;
}

// The entries a book in use may have on the calling thread: a tenth of its stack, 12 bytes each.
long long MaxBookEntries() {
  pthread_attr_t attr;
  size_t stack = WORKERSTACKBYTES;  // where the thread's own cannot be told
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  }
  return std::min(MAXBOOKENTRIES, static_cast<long long>(stack / 120));
}

// libogg's state of one stream's packets, cleared on every way out.
struct Packets {
  explicit Packets(int serial) {
    if (ogg_stream_init(&state, serial) != 0) throw std::bad_alloc();  // which cleared it
  }
  ~Packets() { ogg_stream_clear(&state); }
  ogg_stream_state state;
  // What libogg keeps for the state: room for bodies and for lacing values with their granule
  // positions, which it never gives back.
  long long Kept() const {
    return state.body_storage +
           state.lacing_storage *
               static_cast<long long>(sizeof *state.lacing_vals + sizeof *state.granule_vals);
  }
};

// What the walk keeps of one serial number's pages: whether a stream under it is open (begun and
// not ended), and libogg's state of its packets while one is in progress.
struct Serial {
  bool open = false;
  std::unique_ptr<Packets> packets;
};

// The file's Ogg pages walked once, a stretch at a time, each given to libogg's state of its
// stream as libvorbisfile will give them, so that what libogg keeps is measured rather than
// foreseen. libvorbisfile gathers a stream's pages by serial number, from wherever it starts
// decoding, even past the stream's end; a state that has taken every page of a serial number
// from the file's start holds at least as much as one that began later, so every page of every
// serial number is given to one. A state that holds no packet in progress is given up: a fresh
// one gathers the same packets.
class Walk {
 public:
  explicit Walk(ByteSource& source) : source_(source) { ogg_sync_init(&sync_); }
  ~Walk() { ogg_sync_clear(&sync_); }

  // False, why set, for a refusal, a failed read (the source's reason), a pending exit signal
  // ("interrupted") or memory that runs out (OUTOFMEMORY).
  bool Run(std::string& why);
  // A stream begun in the file lacks its last page (the one marked as its end), or was begun
  // again under its serial number before its end.
  bool Cut() const { return cut_; }
  // Where the file's last page ends.
  long long End() const { return end_; }

 private:
  bool Page(ogg_page& page, std::string& why);
  bool Take(Serial& serial, ogg_page& page, std::string& why);
  bool Look(const ogg_packet& packet, std::string& why);

  ByteSource& source_;
  ogg_sync_state sync_;
  std::unordered_map<int, Serial> serials_;  // open, or holding a packet in progress
  long long held_ = 0;                       // what libogg keeps for every state, spare_'s too
  size_t begun_ = 0;                         // streams begun on the pages in a row before
  bool linked_ = false;                      // a Vorbis stream among them
  int links_ = 0;                            // Vorbis links begun
  long long headers_ = 0;                    // bytes of Vorbis header packets
  long long books_ = 0;                      // CountBooks over every setup header
  bool cut_ = false;
  long long end_ = 0;
  // A state that holds nothing, kept for the next serial number that needs one, so that streams
  // of a page or two take and give back no memory.
  std::unique_ptr<Packets> spare_;
};

// What libogg checks the checksum of on its next look for a page: the bytes of the page that
// the buffer begins with, when it holds them all; 0 otherwise.
long long Checked(const ogg_sync_state& sync) {
  const long long bytes = sync.fill - sync.returned;
  if (bytes < 27) return 0;
  const unsigned char* at = sync.data + sync.returned;
  if (std::memcmp(at, "OggS", 4) != 0 || bytes < 27 + at[26]) return 0;
  long long page = 27 + at[26];
  for (int i = 0; i < at[26]; i++) page += at[27 + i];
  return page <= bytes ? page : 0;
}

bool Walk::Run(std::string& why) try {
  long long fed = 0, offset = 0;  // offset: where in the file the page looked for next begins
  long long false_bytes = 0;      // the looks for pages that were none since the last step
  for (;;) {
    ogg_page page;
    const long long checked = Checked(sync_);
    const long n = ogg_sync_pageseek(&sync_, &page);
    if (n < 0) {
      offset += -n;  // bytes that begin no page
      false_bytes += checked + LOOKBYTES;
      if (false_bytes > FALSEPAGEBYTES) {
        why = "damaged Ogg Vorbis sound (broken pages)";
        return false;
      }
      continue;
    }
    if (n > 0) {
      if (!Page(page, why)) return false;
      offset += n;
      end_ = offset;
      continue;
    }
    if (fed == source_.Size()) break;
    if (WayOutStops()) source_.Fail("interrupted");
    const size_t step = size_t(std::min<long long>(STEPBYTES, source_.Size() - fed));
    char* buffer = ogg_sync_buffer(&sync_, long(step));
    if (!buffer) throw std::bad_alloc();
    if (source_.Read(fed, buffer, step) != step) {
      why = source_.Why();
      return false;
    }
    ogg_sync_wrote(&sync_, long(step));
    fed += static_cast<long long>(step);
    false_bytes = 0;
  }
  for (const auto& serial : serials_) cut_ = cut_ || serial.second.open;
  return true;
} catch (const std::bad_alloc&) {
  why = OUTOFMEMORY;
  return false;
}

bool Walk::Page(ogg_page& page, std::string& why) {
  const bool begins = ogg_page_bos(&page) != 0;
  begun_ = begins ? begun_ + 1 : 0;
  if (begun_ <= 1) linked_ = false;
  auto serial = serials_.find(ogg_page_serialno(&page));
  if (begun_ > MAXSTREAMS || (serial == serials_.end() && serials_.size() == MAXSTREAMS)) {
    why = "has more than " + std::to_string(MAXSTREAMS) + " streams at once";
    return false;
  }
  if (serial == serials_.end()) serial = serials_.emplace(ogg_page_serialno(&page), Serial{}).first;
  Serial& s = serial->second;
  if (begins) {
    if (s.open) cut_ = true;  // begun again: the stream before it ended here, without its end
    s.open = true;
    if (page.body_len >= 7 && std::memcmp(page.body, "\x01vorbis", 7) == 0) {
      // The streams begun together are one link, whatever Vorbis streams are among them.
      if (!linked_ && ++links_ > MAXLINKS) {
        why = "is a chain of more than " + std::to_string(MAXLINKS) + " Vorbis streams";
        return false;
      }
      linked_ = true;
      // libvorbisfile reads a link's headers from a state of its own begun on this page, which
      // gathers the same packets as this one only when no packet is in progress here.
      if (s.packets) {
        why = "damaged Ogg Vorbis sound (file ends early)";
        return false;
      }
    }
  }
  if (!Take(s, page, why)) return false;
  if (ogg_page_eos(&page)) s.open = false;
  if (held_ > MAXPACKETBYTES) {
    why = s.packets->Kept() > MAXPACKETBYTES ? LONGPACKET : LONGPACKETS;
    return false;
  }
  // Once the finished packets are taken, one in progress is all a state holds: one that holds
  // none is given up, kept as the spare unless one is kept or it has more room than a fresh one.
  const ogg_stream_state& state = s.packets->state;
  if (state.body_fill == state.body_returned) {
    if (!spare_ && state.body_storage <= 16 * 1024 && state.lacing_storage <= 1024) {
      spare_ = std::move(s.packets);
    } else {
      held_ -= s.packets->Kept();
      s.packets.reset();
    }
  }
  if (!s.open && !s.packets) serials_.erase(serial);
  return true;
}

// Gives the page to its serial number's state and takes every packet it finishes.
bool Walk::Take(Serial& serial, ogg_page& page, std::string& why) {
  if (!serial.packets && spare_) {
    serial.packets = std::move(spare_);
    ogg_stream_reset_serialno(&serial.packets->state, ogg_page_serialno(&page));
  } else if (!serial.packets) {
    serial.packets = std::make_unique<Packets>(ogg_page_serialno(&page));
    held_ += serial.packets->Kept();
  }
  ogg_stream_state& state = serial.packets->state;
  held_ -= serial.packets->Kept();
  // A page libogg refuses (a later version of the format) is refused to libvorbisfile as well;
  // one that fails for memory leaves the state cleared.
  if (ogg_stream_pagein(&state, &page) != 0 && ogg_stream_check(&state)) throw std::bad_alloc();
  held_ += serial.packets->Kept();
  ogg_packet packet;
  for (int got; (got = ogg_stream_packetout(&state, &packet)) != 0;)
    if (got > 0 && !Look(packet, why)) return false;  // -1: a gap, and the packets go on after it
  return true;
}

// Counts what libvorbisfile keeps of a Vorbis header packet, on whichever stream it is: every
// link's headers are kept to the end, each comment of them in a block of its own.
bool Walk::Look(const ogg_packet& packet, std::string& why) {
  const uint8_t* bytes = packet.packet;
  if (packet.bytes < 7 || !(bytes[0] == 1 || bytes[0] == 3 || bytes[0] == 5) ||
      std::memcmp(bytes + 1, "vorbis", 6) != 0)
    return true;
  headers_ += packet.bytes;
  if (bytes[0] == 3 && packet.bytes >= 15) {
    // The comments claimed, where libvorbis takes them: four bytes of the packet each at least.
    const long long vendor = Le32(bytes + 7), rest = packet.bytes - 15 - vendor;
    const long long comments = rest >= 0 ? Le32(bytes + 11 + vendor) : 0;
    if (comments <= rest / 4) headers_ += comments * COMMENTBYTES;
  }
  if (headers_ > MAXPACKETBYTES) {
    why = LONGHEADERS;
    return false;
  }
  if (bytes[0] != 5) return true;
  if (!CountBooks(bytes, size_t(packet.bytes), MaxBookEntries(), books_)) {
    why = "cannot be decoded";
    return false;
  }
  if (books_ > MAXBOOKVALUES) {
    why = "has codebooks too large to decode";
    return false;
  }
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
  Walk walk(source);
  if (!walk.Run(why)) return false;
  // libvorbisfile sees the file up to the end of its last page: it looks for that page from the
  // end back, and over bytes of no page after it, it would read every stretch again for each
  // stretch it steps back.
  Stream stream{SourceStream(source, walk.End()), READFACTOR * walk.End() + READBYTES};
  const ov_callbacks callbacks{
      ReadStream,
      [](void* s, ogg_int64_t offset, int whence) {
        return static_cast<Stream*>(s)->bytes.Seek(offset, whence) ? 0 : -1;
      },
      nullptr, [](void* s) { return long(static_cast<Stream*>(s)->bytes.Tell()); }};
  OpenFile file;
  const int opened = ov_open_callbacks(&stream, &file.vf, nullptr, 0, callbacks);
  file.open = opened == 0;  // a failed open has cleared itself
  if (source.Failed()) {
    why = source.Why();
    return false;
  }
  if (opened < 0) {
    // A first page that begins no Vorbis stream tells an Ogg file of some other kind.
    why = opened == OV_ENOTVORBIS && !first.Identification(7) ? NOTASOUND : "cannot be decoded";
    return false;
  }
  // A stream cut short would decode as far as it goes, as if it were whole.
  if (walk.Cut()) {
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
    if (WayOutStops()) {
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
