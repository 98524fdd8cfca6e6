// soundread_test.cpp -- sound files read a stretch at a time: never held whole, a failed read
// refused with its reason, a header past the limits refused before the rest is read, sounds
// loading side by side holding little beyond their samples, the walk through an Ogg file's pages
// ending in little time, what libvorbisfile reads in proportion to the file, codebooks sorted on
// a small stack, and memory that runs out in the walk refusing the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/files/bytesource.h"
#include "platform/files/filereader.h"
#include "platform/headless/headless.h"
#include "platform/loaderror.h"
#include "platform/sound/sound.h"
#include "platform/sound/soundbatch.h"
#include "platform/sound/sounddecode.h"
#include "tests/support/bytesread.h"
#include "tests/support/littleendian.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/peakmemory.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav_fixture.h"

namespace {

class SoundRead : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadless(); }
  TempDir dir;
};

// Writes bytes at offset into path, which grows to hold them; what lies before them and was never
// written stays a hole.
void WriteAt(const std::string& path, long long offset, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
  close(fd);
}

// The WAV file wav with a chunk of junk bytes after its format, left to a sparse file's hole:
// libsndfile steps over it, so the sound decodes as wav does, and the file is as large as junk.
void WriteWithJunk(const std::string& path, const std::string& wav, uint32_t junk) {
  std::string head = "RIFF";
  Put32(head, uint32_t(wav.size()) + junk);  // the junk chunk's 8 bytes and its own
  head += wav.substr(8, 28);                 // WAVE and the format chunk
  head += "JUNK";
  Put32(head, junk);
  WriteAt(path, 0, head);
  WriteAt(path, long(head.size()) + junk, wav.substr(36));
}

// A second of a stereo tone, and a file of it whose comment header holds 32 MiB of one comment,
// made once (libogg takes seconds to lay out so long a packet).
const std::string& PlainOgg() {
  static const std::string ogg = EncodeOgg(Tone(44100, 2, 44100, 441, 8000), 2, 44100);
  return ogg;
}
const std::string& HeavyOgg() {
  static const std::string heavy =
      OggWithHeaders(PlainOgg(), CommentHeader("us", {"JUNK=" + std::string(32u << 20, 'x')}));
  return heavy;
}

// Bytes more than at the start that the process held at its peak since.
class PeakGrowth {
 public:
  PeakGrowth() : reset_(ResetPeakMemory()), start_(PeakMemorySinceReset()) {}
  bool Known() const { return reset_ && start_ >= 0; }
  long long Bytes() const { return PeakMemorySinceReset() - start_; }

 private:
  bool reset_;
  long long start_;
};

// PlainOgg with the first pages of other streams begun beside it, and the pages after given
// after the end of its stream.
std::string Beside(const std::string& begun, const std::string& after) {
  const std::vector<std::string> pages = OggPages(PlainOgg());
  std::string bytes = pages[0] + begun;
  for (size_t n = 1; n < pages.size(); n++) bytes += pages[n];
  return bytes + after;
}

// The first page of the stream serial, holding an empty packet.
std::string Begun(uint32_t serial) {
  return OggPage(serial, 0, 2, {0}, "");
}

// count empty pages of the stream serial, numbered from 1 on, then its last page.
std::string EmptyPages(uint32_t serial, uint32_t count) {
  std::string pages;
  for (uint32_t n = 1; n <= count; n++) pages += OggPage(serial, n, 0, {}, "");
  return pages + OggPage(serial, count + 1, 4, {0}, "");
}

TEST_F(SoundRead, AFileIsReadAStretchAtATimeAndNeverHeldWhole) {
  const std::string wav = WAVFile(Tone(22050, 2, 44100, 441, 8000), 2, 44100);
  WriteFile("plain.wav", wav);
  WriteFile("plain.ogg", PlainOgg());
  WriteWithJunk("junk.wav", wav, 64u << 20);
  // 64 MiB of bytes of no page before the last page of sound, which the decoders step over.
  const std::vector<std::string> pages = OggPages(PlainOgg());
  ASSERT_GT(pages.size(), 3u);
  std::string first;
  for (size_t n = 0; n + 1 < pages.size(); n++) first += pages[n];
  WriteAt("junk.ogg", 0, first);
  WriteAt("junk.ogg", long(first.size()) + (64 << 20), PlainOgg().substr(first.size()));
  struct Case {
    const char* file;
    const char* same_as;  // the same sound, in a small file
  } cases[] = {{"junk.wav", "plain.wav"}, {"junk.ogg", "plain.ogg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto want = LoadSound(c.same_as);
    ASSERT_TRUE(want) << LoadError();
    const PeakGrowth peak;
    auto sound = LoadSound(c.file);
    ASSERT_TRUE(sound) << LoadError();
    EXPECT_EQ(sound->samples, want->samples);
#ifndef __SANITIZE_ADDRESS__  // which keeps memory of its own
    ASSERT_TRUE(peak.Known());
    EXPECT_LT(peak.Bytes(), 16LL << 20) << "bytes more at the peak";
#endif
  }
}

// The bytes given, failing with why once more than good bytes in all have been handed over; for
// OUTOFMEMORY, the read that would pass good throws std::bad_alloc.
class FailingSource : public ByteSource {
 public:
  FailingSource(const std::string& bytes, long long good, const std::string& why)
      : ByteSource(static_cast<long long>(bytes.size())), bytes_(bytes), good_(good), why_(why) {}

  // Bytes handed over so far, to the page walk and to the decoder.
  long long Handed() const { return handed_; }

 protected:
  bool Fetch(long long offset, uint8_t* to, size_t n, std::string& why) override {
    handed_ += static_cast<long long>(n);
    if (handed_ > good_ && why_ == OUTOFMEMORY) throw std::bad_alloc();
    if (handed_ > good_) {
      why = why_;
      return false;
    }
    bytes_.copy(reinterpret_cast<char*>(to), n, size_t(offset));
    return true;
  }

 private:
  const std::string bytes_;
  const long long good_;
  const std::string why_;
  long long handed_ = 0;
};

TEST_F(SoundRead, AReadThatFailsPartWayRefusesTheSoundWithTheReadersReason) {
  const std::string wav = WAVFile(Tone(4 * 44100, 2, 44100, 441, 8000), 2, 44100);
  const std::string ogg = EncodeOgg(Tone(8 * 44100, 2, 44100, 441, 8000), 2, 44100);
  // Someone else cuts the file in half once it is open: what was opened is read as far as it
  // went, and the rest cannot be read.
  for (const std::string* bytes : {&wav, &ogg}) {
    SCOPED_TRACE(bytes == &wav ? "WAV cut while open" : "Ogg cut while open");
    WriteFile("cut", *bytes);
    std::unique_ptr<FileReader> file = FileReader::Open("cut");
    ASSERT_TRUE(file) << LoadError();
    ASSERT_EQ(truncate("cut", off_t(bytes->size() / 2)), 0);
    FileSource source(*file);
    DecodedSound out;
    std::string why;
    EXPECT_FALSE(DecodeSound(source, out, why));
    EXPECT_EQ(why, "cannot be read");
    EXPECT_TRUE(out.samples.empty());
  }
  // A source that fails after so many bytes: in a WAV's header or its data; in an Ogg file's
  // first walk through its pages, as libvorbisfile opens it, or as it decodes; as libvorbisfile
  // searches back for the end of a stream through another stream's pages, where it would take a
  // read that gives nothing for the end and search on for ever. Or memory runs out in the read.
  // Before libvorbisfile, the first page's bytes and the walk have read a little more than the
  // file.
  const std::string searched = Beside(Begun(77), EmptyPages(77, 20000));
  const long long past = static_cast<long long>(searched.size()) + (1 << 20);
  struct Case {
    const char* what;
    const std::string& bytes;
    long long good;
    const char* why = "interrupted";
  } cases[] = {
      {"WAV header", wav, 20},
      {"WAV data", wav, static_cast<long long>(wav.size() / 2)},
      {"Ogg pages walked", ogg, static_cast<long long>(ogg.size() / 2)},
      {"Ogg opened", ogg, static_cast<long long>(ogg.size()) + 1000},
      {"Ogg decoded", ogg, static_cast<long long>(ogg.size()) * 2},
      {"Ogg near its end", ogg, static_cast<long long>(ogg.size()) * 3 - 100},
      {"Ogg searched back", searched, past},
      {"Ogg pages walked, out of memory", ogg, static_cast<long long>(ogg.size() / 2), OUTOFMEMORY},
      {"Ogg opened, out of memory", ogg, static_cast<long long>(ogg.size()) + 1000, OUTOFMEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingSource source(c.bytes, c.good, c.why);
    DecodedSound out;
    std::string why;
    EXPECT_FALSE(DecodeSound(source, out, why));
    EXPECT_EQ(why, c.why);
  }
  // Whole, the same sources decode.
  for (const std::string* bytes : {&wav, &ogg}) {
    FailingSource source(*bytes, 1LL << 40, "interrupted");
    DecodedSound out;
    std::string why;
    EXPECT_TRUE(DecodeSound(source, out, why)) << why;
  }
}

TEST_F(SoundRead, AWavWhoseHeaderIsPastTheLimitsIsRefusedHavingReadLittleOfIt) {
  // Each file is 400 MiB of data, most of it a hole, whose header says what it holds.
  const uint32_t data = 400u << 20;
  std::string hugerate = WAVHeader(2, 44100, data);
  hugerate[24] = hugerate[25] = hugerate[26] = char(0x10);  // 1052688 Hz
  struct Case {
    const char* what;
    std::string header;
    const char* why;
  } cases[] = {
      {"14.6 hours of 8-bit mono at 8000 Hz", WAVHeader(1, 8000, data, 8),
       "is longer than 30 minutes"},
      {"six channels", WAVHeader(6, 44100, data), "is neither mono nor stereo"},
      {"a rate above 192000 Hz", hugerate, "has an unusable sample rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("big.wav", c.header);
    ASSERT_EQ(truncate("big.wav", off_t(c.header.size() + data)), 0);
    const long long read = BytesRead();
    ASSERT_GE(read, 0);
    EXPECT_FALSE(LoadSound("big.wav"));
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_LT(BytesRead() - read, 1 << 20);
  }
}

// ogg with the rate its identification header gives (on its first page) made rate.
std::string WithRate(std::string ogg, uint32_t rate) {
  const size_t segments = uint8_t(ogg[26]), header = 27 + segments;
  long body = 0;
  for (size_t i = 0; i < segments; i++) body += uint8_t(ogg[27 + i]);
  std::string bytes;
  Put32(bytes, rate);
  ogg.replace(header + 12, 4, bytes);
  ogg_page page{reinterpret_cast<unsigned char*>(&ogg[0]), long(header),
                reinterpret_cast<unsigned char*>(&ogg[header]), body};
  ogg_page_checksum_set(&page);
  return ogg;
}

TEST_F(SoundRead, AnOggFileWhoseFirstHeaderIsPastTheLimitsIsRefusedHavingReadLittleOfIt) {
  struct Case {
    const char* what;
    std::string ogg;
    const char* why;
  } cases[] = {
      {"three channels", EncodeOgg(Tone(4410, 3, 44100, 441, 8000), 3, 44100),
       "is neither mono nor stereo"},
      {"a rate above 192000 Hz", WithRate(PlainOgg(), 1052688), "has an unusable sample rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 64 MiB of bytes of no page after the stream, a sparse file's hole.
    WriteFile("big.ogg", c.ogg);
    ASSERT_EQ(truncate("big.ogg", off_t(c.ogg.size()) + (64 << 20)), 0);
    const long long read = BytesRead();
    ASSERT_GE(read, 0);
    EXPECT_FALSE(LoadSound("big.ogg"));
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_LT(BytesRead() - read, 1 << 20);
  }
}

TEST_F(SoundRead, BytesOfNoPageAfterAnOggStreamAreReadOnce) {
  WriteFile("plain.ogg", PlainOgg());
  auto want = LoadSound("plain.ogg");
  ASSERT_TRUE(want) << LoadError();
  // 64 MiB of zeros after the stream, a sparse file's hole: walked once for pages, and never
  // searched backwards for the stream's last page.
  const long long tail = 64LL << 20;
  WriteFile("tail.ogg", PlainOgg());
  ASSERT_EQ(truncate("tail.ogg", off_t(PlainOgg().size()) + off_t(tail)), 0);
  const long long read = BytesRead();
  ASSERT_GE(read, 0);
  auto sound = LoadSound("tail.ogg");
  ASSERT_TRUE(sound) << LoadError();
  EXPECT_EQ(sound->samples, want->samples);
  EXPECT_LT(BytesRead() - read, tail + (1 << 20));
}

// PlainOgg with one of its packets of sound followed by so many zeros, which the decoder never
// reads: the same sound.
std::string WithLongPacket(size_t zeros) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  const std::string& ogg = PlainOgg();
  std::memcpy(ogg_sync_buffer(&sync, long(ogg.size())), ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, long(ogg.size()));
  ogg_stream_state stream;
  ogg_page page;
  ogg_packet packet;
  std::string tenth;
  for (int packets = 0, started = 0; packets <= 10 && ogg_sync_pageout(&sync, &page) == 1;) {
    if (!started++) ogg_stream_init(&stream, ogg_page_serialno(&page));
    ogg_stream_pagein(&stream, &page);
    while (packets <= 10 && ogg_stream_packetout(&stream, &packet) == 1)
      if (packets++ == 10) tenth.assign(reinterpret_cast<char*>(packet.packet), packet.bytes);
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return OggWithPacket(ogg, 10, tenth + std::string(zeros, '\0'));
}

// PlainOgg with count streams begun beside it, each of which grows a packet of 1.8 MiB, ends it
// and leaves one of 255 bytes in progress, and ends after them all: libogg never gives back the
// room a state has taken.
std::string GrownStreams(uint32_t count) {
  std::string begun, grown, ended;
  for (uint32_t n = 1; n <= count; n++) {
    begun += Begun(n);
    grown += FullPages(n, 1, 28) + OggPage(n, 29, 1, {10, 255}, std::string(265, '\0'));
    ended += OggPage(n, 30, 5, {10}, std::string(10, '\0'));
  }
  return Beside(begun, grown + ended);
}

// ogg with none of its pages marked as going on with a packet: libogg joins them all the same.
std::string Unmarked(const std::string& ogg) {
  std::string bytes;
  for (std::string page : OggPages(ogg)) {
    page[5] = char(page[5] & ~1);
    ChecksumPage(page);
    bytes += page;
  }
  return bytes;
}

TEST_F(SoundRead, NineOggFilesOfLongPacketsLoadingSideBySideHoldLittle) {
  WriteFile("plain.ogg", PlainOgg());
  auto want = LoadSound("plain.ogg");
  ASSERT_TRUE(want) << LoadError();
  const char* refused = "has a packet of more than 2 MiB";
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // "" when each loads as plain.ogg does
  } cases[] = {
      {"a comment header of 32 MiB", HeavyOgg(), refused},
      {"a packet of sound 16 MiB long", WithLongPacket(16u << 20), refused},
      {"a packet of sound 16 MiB long, its pages not marked as going on with it",
       Unmarked(WithLongPacket(16u << 20)), refused},
      {"a packet of sound 1.5 MiB long", WithLongPacket(3u << 19), ""},
      {"16 streams that each grow a packet of 1.8 MiB and leave one in progress", GrownStreams(16),
       "has packets of more than 2 MiB at once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("long.ogg", c.bytes);
    const PeakGrowth peak;
    SoundBatch batch(std::vector<SoundFile>(9, SoundFile{"long.ogg", 0, nullptr, ""}));
    std::vector<SoundFile>& loaded = batch.Finish();
    for (size_t n = 0; n < loaded.size(); n++) {
      SCOPED_TRACE(n);
      EXPECT_EQ(loaded[n].why, c.why);
      if (*c.why != '\0') {
        EXPECT_FALSE(loaded[n].sound);
        continue;
      }
      ASSERT_TRUE(loaded[n].sound) << loaded[n].why;
      EXPECT_EQ(loaded[n].sound->samples, want->samples);
    }
#ifndef __SANITIZE_ADDRESS__  // which keeps memory of its own
    ASSERT_TRUE(peak.Known());
    EXPECT_LT(peak.Bytes(), 40LL << 20) << "bytes more at the peak";
#endif
  }
}

TEST_F(SoundRead, ManyStreamsOrPageStartsAreRefusedInLittleTime) {
  std::string together, apart, starts;
  for (uint32_t n = 0; n < 80000; n++) together += OggPage(n, 0, 2, {0}, "");
  for (uint32_t n = 0; n < 80000; n++)
    apart += OggPage(n, 0, 2, {0}, "") + OggPage(n, 1, 4, {0}, "");
  while (starts.size() < (4u << 20)) starts += "OggS";
  struct Case {
    const char* what;
    const std::string& bytes;
    const char* why;
  } cases[] = {
      {"80 000 streams begun together", together, "has more than 64 streams at once"},
      {"80 000 streams, each ended before the next begins", apart, NOTASOUND},
      {"4 MiB of page starts", starts, "damaged Ogg Vorbis sound (broken pages)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("many.ogg", c.bytes);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(LoadSound("many.ogg"));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(LoadError(), c.why);
    // Each takes seconds where the streams or the checksums are looked through again and again.
    EXPECT_LT(seconds, 3.0);
  }
}

// Whatever the layout, libvorbisfile reads an Ogg file a few times at most: a file its searches
// would read more of is refused for it. Its search for a stream's last page steps back one page
// for each 64 KiB it reads, and over bytes of no page reads every 64 KiB again for each it steps
// back; over bytes that each look like a page's start, each look costs as much as a few bytes.
TEST_F(SoundRead, WhatAnOggFileTakesToReadIsInProportionToItsSize) {
  const auto links = [](const std::string& between) {
    return OggWithSerial(PlainOgg(), 1) + between + OggWithSerial(PlainOgg(), 2);
  };
  const std::string zeros(16u << 20, '\0');
  const char* much = "takes too much reading to decode";
  struct Case {
    const char* what;
    std::string bytes;
    const char* why;  // "" when it loads
  } cases[] = {
      {"100 empty pages of a second stream after the sound's end",
       Beside(Begun(77), EmptyPages(77, 100)), ""},
      {"100 000 empty pages of a second stream after the sound's end",
       Beside(Begun(77), EmptyPages(77, 100000)), much},
      {"1 MiB of zeros between two links", links(zeros.substr(0, 1u << 20)), ""},
      {"16 MiB of zeros between two links", links(zeros), much},
      {"16 MiB of zeros before the last page of a second stream",
       Beside(Begun(77), zeros + OggPage(77, 1, 4, {0}, "")), much},
      {"10 MiB of O between two links", links(std::string(10u << 20, 'O')),
       "damaged Ogg Vorbis sound (broken pages)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FailingSource source(c.bytes, 1LL << 40, "");
    DecodedSound out;
    std::string why;
    EXPECT_EQ(DecodeSound(source, out, why) ? "" : why, c.why);
    // Once for the walk through the pages, twice and 16 MiB for libvorbisfile.
    EXPECT_LE(source.Handed(), 3 * static_cast<long long>(c.bytes.size()) + (16 << 20) + 4096);
  }
}

// Bytes of no page before PlainOgg's last page, made of would-be pages of 4123 bytes whose
// checksums fail, one beginning every so many bytes, each held whole by the bytes: each costs
// libogg its 4123 bytes of checksum.
std::string WithWouldBePages(size_t every) {
  std::string page = OggPage(5, 0, 0, std::vector<uint8_t>(16, 255), std::string(16 * 255, '\0'));
  page[22] = char(page[22] ^ 1);  // the checksum no longer holds
  std::string junk(256u << 10, '\0');
  for (size_t at = 0; at + page.size() <= junk.size(); at += every)
    junk.replace(at, 27 + 16, page, 0, 27 + 16);
  const std::string& ogg = PlainOgg();
  const size_t last = ogg.rfind("OggS");
  return ogg.substr(0, last) + junk + ogg.substr(last);
}

TEST_F(SoundRead, WouldBePagesAreLookedThroughUpToTwiceTheirBytesInEach64KiB) {
  WriteFile("plain.ogg", PlainOgg());
  auto want = LoadSound("plain.ogg");
  ASSERT_TRUE(want) << LoadError();
  struct Case {
    const char* what;
    size_t every;
    const char* why;  // "" when it loads
  } cases[] = {
      {"a would-be page every 2731 bytes: 1.5 times their bytes", 2731, ""},
      {"a would-be page every 1024 bytes: 4 times their bytes", 1024,
       "damaged Ogg Vorbis sound (broken pages)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("junk.ogg", WithWouldBePages(c.every));
    SetLoadError("");
    auto sound = LoadSound("junk.ogg");
    EXPECT_EQ(LoadError(), c.why);
    if (sound) {
      EXPECT_EQ(sound->samples, want->samples);
    }
  }
}

using SoundReadDeathTest = SoundRead;

// For a death test's child: books.ogg loaded by a worker and on the main thread under a limit of
// 512 KiB on stacks, threads' own too. 0 when it loads on the worker and, on the main thread,
// loads or is refused for its codebooks; the main thread's LoadError() on standard error, quoted.
int LoadUnderASmallStack() {
  const rlimit small{rlim_t(512) << 10, RLIM_INFINITY};
  pthread_attr_t threads;
  pthread_attr_init(&threads);
  pthread_attr_setstacksize(&threads, size_t(512) << 10);
  if (setrlimit(RLIMIT_STACK, &small) != 0 || pthread_setattr_default_np(&threads) != 0) return 3;
  SoundBatch batch({SoundFile{"books.ogg", 0, nullptr, ""}});
  if (!batch.Finish()[0].sound) return 1;
  SetLoadError("");
  const bool loaded = bool(LoadSound("books.ogg"));
  std::fprintf(stderr, "main thread: \"%s\"\n", LoadError().c_str());
  if (!loaded && LoadError() != "has codebooks too large to decode") return 2;
  return 0;
}

// libvorbis sorts a codebook of 65536 entries on 768 KiB of stack: a worker's stack is its own
// size whatever the limit, and on the main thread the bound on a book follows the limit.
TEST_F(SoundReadDeathTest, ACodebookSortedOnTheStackFitsTheThreadThatDecodesIt) {
  WriteFile("books.ogg", OggOfCodebooks(1, 65536));
  EXPECT_EXIT(_exit(LoadUnderASmallStack()), testing::ExitedWithCode(0), "");
}

// Under that limit the main thread takes a book sorted on well under a tenth of its stack (2048
// entries, 24 KiB) and refuses one sorted on several tenths (16384 entries, 192 KiB), which would
// still fit; a worker decodes both.
TEST_F(SoundReadDeathTest, OnTheMainThreadABookPastATenthOfTheStackIsRefused) {
  struct Case {
    long entries;
    const char* why;  // on the main thread; "" when it loads
  } cases[] = {
      {2048, ""},
      {16384, "has codebooks too large to decode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entries << " entries");
    WriteFile("books.ogg", OggOfCodebooks(1, c.entries));
    EXPECT_EXIT(_exit(LoadUnderASmallStack()), testing::ExitedWithCode(0),
                std::string("main thread: \"") + c.why + "\"");
  }
}

// Pages are read into libogg's memory as the walk goes: where none is to be had, the file is
// refused for it. A child process fills its heap under a limit on its address space, then leaves
// room for so many bytes more, and decodes bytes already in memory.
TEST_F(SoundRead, AWalkThatFindsNoMemoryRefusesTheFile) {
#ifdef __SANITIZE_ADDRESS__  // whose allocator does not give null
  GTEST_SKIP() << "under AddressSanitizer";
#endif
  struct Case {
    const char* what;
    std::string bytes;
    long long room;
  } cases[] = {
      {"no room for the bytes read", PlainOgg(), 0},
      {"no room for a packet of 1.5 MiB", WithLongPacket(3u << 19), 1 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(60);  // libvorbisfile spins for ever on memory that libogg did not get
      // Reads the size of the address space without taking memory, which runs out here.
      const auto limit = [](long long bytes) {
        char text[64] = {};
        const int fd = open("/proc/self/statm", O_RDONLY);
        if (fd < 0 || read(fd, text, sizeof text - 1) <= 0) _exit(3);
        close(fd);
        const rlimit to{rlim_t(std::strtoll(text, nullptr, 10) * sysconf(_SC_PAGESIZE) + bytes),
                        RLIM_INFINITY};
        if (setrlimit(RLIMIT_AS, &to) != 0) _exit(3);
      };
      limit(0);
      void* volatile block;  // each block taken, or the compiler may take none
      do block = std::malloc(512);
      while (block);
      limit(c.room);
      DecodedSound out;
      std::string why;
      const bool decoded =
          DecodeSound(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out, why);
      _exit(!decoded && why == OUTOFMEMORY ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status)) {
      ADD_FAILURE() << "ended by signal " << WTERMSIG(status);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not refused for memory";
  }
}

}  // namespace
