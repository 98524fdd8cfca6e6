// decode_test.cpp -- sound files decoded whole: Ogg Vorbis and WAV (RF64 too), mono and stereo,
// other rates brought to 44100 Hz, files recognised by content, the limits at their edges, the
// total of decoded sound and what stays charged to it, and the reasons a file is refused.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/loaderror.h"
#include "platform/sound/codec.h"
#include "platform/sound/mixer.h"
#include "platform/sound/resample.h"
#include "platform/sound/sound.h"
#include "platform/sound/soundbatch.h"
#include "platform/sound/sounddecode.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/peakmemory.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav_fixture.h"

namespace {

class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadless(); }
  TempDir dir;
};

// Root mean square of (a - b) over the frames both have.
double RmsDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  const size_t n = std::min(a.size(), b.size());
  double sum = 0;
  for (size_t i = 0; i < n; i++) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
  return std::sqrt(sum / double(n));
}

// ogg, well formed, with change(header, body, n, last) made to each page n, each page's CRC made
// anew.
template <typename Change>
std::string ChangePages(std::string ogg, Change change) {
  std::vector<size_t> starts;
  for (size_t at = 0; at + 27 <= ogg.size();) {
    const auto* p = reinterpret_cast<const unsigned char*>(&ogg[at]);
    size_t body = 0;
    for (int i = 0; i < p[26]; i++) body += p[27 + i];
    starts.push_back(at);
    at += 27 + size_t(p[26]) + body;
  }
  for (size_t n = 0; n < starts.size(); n++) {
    auto* p = reinterpret_cast<unsigned char*>(&ogg[starts[n]]);
    const long header = 27 + p[26];
    long body = 0;
    for (int i = 0; i < p[26]; i++) body += p[27 + i];
    change(p, p + header, n, n + 1 == starts.size());
    ogg_page page{p, header, p + header, body};
    ogg_page_checksum_set(&page);
  }
  return ogg;
}

void PutLe(unsigned char* at, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; i++) at[i] = uint8_t(v >> (8 * i));
}

// The Ogg Vorbis file with its rate stated as rate: the first page holds the identification
// header alone, the rate at its byte 12. Decoding does not depend on it.
std::string WithRate(const std::string& ogg, uint32_t rate) {
  return ChangePages(ogg, [rate](unsigned char*, unsigned char* body, size_t n, bool) {
    if (n == 0) PutLe(body + 12, rate, 4);
  });
}

// The most a fresh charge can take, from the total of decoded sound: what every charge held
// leaves, found by halving.
long long Uncharged() {
  SoundCharge probe;
  long long lo = 0, hi = MAXSOUNDTOTALBYTES;
  while (lo < hi) {
    const long long mid = (lo + hi + 1) / 2;
    probe.Set(0);
    if (probe.Set(size_t(mid)))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

// Bytes of samples every charge holds between them.
long long Charged() {
  return MAXSOUNDTOTALBYTES - Uncharged();
}

struct ToneCase {
  int channels;
  int rate;
};

TEST_F(DecodeTest, TonesDecodeWholeAtTheMixersRate) {
  for (const ToneCase& c : {ToneCase{1, 22050}, ToneCase{1, 44100}, ToneCase{2, 22050},
                            ToneCase{2, 44100}, ToneCase{2, 48000}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
    const int frames = c.rate / 4;  // a quarter of a second
    WriteFile("tone.ogg",
              EncodeOgg(Tone(frames, c.channels, c.rate, 441, 12000), c.channels, c.rate));
    auto sound = LoadSound("tone.ogg");
    ASSERT_TRUE(sound) << LoadError();
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_FALSE(sound->loop);
    // Every frame is kept, and the pitch with it: the same tone sampled at 44100 Hz.
    EXPECT_EQ(sound->Frames(), size_t((int64_t(frames) * 44100 + c.rate - 1) / c.rate));
    const auto want = Tone(int(sound->Frames()), c.channels, 44100, 441, 12000);
    EXPECT_LT(RmsDifference(sound->samples, want), 12000 * 0.03);
  }
}

TEST_F(DecodeTest, LoopFlagAndContentNotName) {
  WriteFile("SFX/not-a-wave.wav", EncodeOgg(Tone(4410, 1, 44100, 300, 8000), 1, 44100));
  auto looped = LoadSound("SFX/not-a-wave.wav", SOUNDLOOP);
  ASSERT_TRUE(looped) << LoadError();
  EXPECT_TRUE(looped->loop);
  EXPECT_EQ(looped->Frames(), 4410u);
}

// An Ogg stream of another codec.
std::string OggOfOtherCodec() {
  ogg_stream_state os;
  ogg_stream_init(&os, 7);
  unsigned char head[19] = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
  ogg_packet packet{};
  packet.packet = head;
  packet.bytes = sizeof head;
  packet.b_o_s = 1;
  ogg_stream_packetin(&os, &packet);
  std::string out;
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) {
    out.append(reinterpret_cast<const char*>(page.header), size_t(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), size_t(page.body_len));
  }
  ogg_stream_clear(&os);
  return out;
}

TEST_F(DecodeTest, RefusedFilesSayWhy) {
  const std::string good = EncodeOgg(Tone(4 * 44100, 2, 44100, 441, 8000), 2, 44100);
  struct Case {
    const char* name;
    std::string bytes;  // none: the file is not written
    const char* why;
  };
  const Case cases[] = {
      {"missing.ogg", "", "file is missing"},
      {"empty.ogg", std::string(), "not a sound this game can read"},
      {"picture.ogg", "\x89PNG\r\n\x1a\n0000", "not a sound this game can read"},
      {"wave.ogg", std::string("RIFF\x24\0\0\0WAVE", 12),
       "damaged WAV sound (Error in WAV file. No 'data' chunk marker.)"},
      {"opus.ogg", OggOfOtherCodec(), "not a sound this game can read"},
      {"magic.ogg", "OggS", "not a sound this game can read"},
      {"headers-cut.ogg", good.substr(0, 200), "cannot be decoded"},
      {"three.ogg", EncodeOgg(Tone(2000, 3, 44100, 100, 8000), 3, 44100),
       "is neither mono nor stereo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "missing.ogg") WriteFile(c.name, c.bytes);
    SetLoadError("");
    EXPECT_EQ(LoadSound(c.name), nullptr);
    EXPECT_EQ(LoadError(), c.why);
  }
}

TEST_F(DecodeTest, AnOggFileThatLacksItsLastPageIsDamaged) {
  const std::string good = EncodeOgg(Tone(4 * 44100, 2, 44100, 441, 8000), 2, 44100);
  // Where the last page begins: the stream's end is marked there.
  const size_t last = good.rfind("OggS");
  ASSERT_NE(last, std::string::npos);
  ASSERT_GT(last, good.size() / 2);
  const char* damaged = "damaged Ogg Vorbis sound (file ends early)";
  const std::string other = OggWithSerial(good, 0x5eed);  // a stream of another serial number
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // "" when the file loads whole
  } cases[] = {
      {"cut in half", good.substr(0, good.size() / 2), damaged},
      {"cut inside its last page", good.substr(0, good.size() - 1), damaged},
      {"cut where its last page begins", good.substr(0, last), damaged},
      {"whole", good, ""},
      {"whole, with bytes of no page after it", good + std::string(100, 'x'), ""},
      {"two streams, one after the other", good + good, ""},
      {"two streams, the second cut", good + good.substr(0, good.size() / 2), damaged},
      {"two streams, the first without its last page", good.substr(0, last) + good, damaged},
      {"two streams of their own, whole", good + other, ""},
      {"two streams of their own, the first without its last page", good.substr(0, last) + other,
       damaged},
      {"two streams of their own, the second without its last page",
       good + other.substr(0, other.rfind("OggS")), damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("sound.ogg", c.bytes);
    SetLoadError("");
    auto sound = LoadSound("sound.ogg");
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_EQ(bool(sound), c.why.empty());
    if (sound) {
      EXPECT_GE(sound->Frames(), 4 * 44100u);
    }
  }
}

TEST_F(DecodeTest, CommentsThatGoOnPastTheirFirstPageAreReadAsTheyAre) {
  const std::string good = EncodeOgg(Tone(44100, 2, 44100, 441, 8000), 2, 44100);
  WriteFile("good.ogg", good);
  auto want = LoadSound("good.ogg");
  ASSERT_TRUE(want) << LoadError();
  // A comment list that claims more comments than its header holds.
  const auto claiming = [](size_t filler) {
    return std::string("\x03vorbis\0\0\0\0\xFF\xFF\xFF\x7F", 15) + std::string(filler, 'x') +
           '\x01';
  };
  struct Case {
    const char* what;
    std::string comment;
    const char* why;  // "" when it loads
  } cases[] = {
      {"damaged comments on one page", claiming(100), "cannot be decoded"},
      {"damaged comments over pages", claiming(300000), "cannot be decoded"},
      {"comments over pages", CommentHeader("us", {"JUNK=" + std::string(300000, 'x')}), ""},
      {"cover art of 1.5 MiB",
       CommentHeader("us", {"METADATA_BLOCK_PICTURE=" + std::string(3u << 19, 'x')}), ""},
      {"comments of 3 MiB", CommentHeader("us", {"JUNK=" + std::string(3u << 20, 'x')}),
       "has a packet of more than 2 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("comments.ogg", OggWithHeaders(good, c.comment));
    SetLoadError("");
    auto sound = LoadSound("comments.ogg");
    EXPECT_EQ(LoadError(), c.why);
    if (*c.why != '\0') {
      EXPECT_FALSE(sound);
      continue;
    }
    ASSERT_TRUE(sound) << LoadError();
    EXPECT_EQ(sound->samples, want->samples);
  }

  // Bytes of no page are stepped over, and counted: the comment header is still found where it
  // is. Before the first page they begin as a page would, or the file would be no Ogg file.
  const std::string over = OggWithHeaders(good, CommentHeader("us", {std::string(300000, 'x')}));
  const size_t second = over.find("OggS", 4), third = over.find("OggS", second + 4);
  ASSERT_NE(third, std::string::npos);
  const std::string junk = "OggS" + std::string(200, 'j');
  struct Junk {
    const char* what;
    std::string bytes;
  } junked[] = {
      {"before the first page", junk + over},
      {"between the first two pages", over.substr(0, second) + junk + over.substr(second)},
      {"after the comments' first page",
       over.substr(0, third) + std::string(3000, 'j') + over.substr(third)},
  };
  for (const Junk& j : junked) {
    SCOPED_TRACE(j.what);
    WriteFile("junk.ogg", j.bytes);
    SetLoadError("");
    auto sound = LoadSound("junk.ogg");
    if (!sound) {
      ADD_FAILURE() << LoadError();
      continue;
    }
    EXPECT_EQ(sound->samples, want->samples);
  }
}

// The packets of the Ogg file's one stream, in order.
std::vector<std::string> PacketsOf(const std::string& ogg) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  std::memcpy(ogg_sync_buffer(&sync, long(ogg.size())), ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, long(ogg.size()));
  ogg_stream_state stream;
  std::vector<std::string> packets;
  ogg_page page;
  ogg_packet packet;
  for (bool started = false; ogg_sync_pageout(&sync, &page) == 1; started = true) {
    if (!started) ogg_stream_init(&stream, ogg_page_serialno(&page));
    ogg_stream_pagein(&stream, &page);
    while (ogg_stream_packetout(&stream, &packet) == 1)
      packets.emplace_back(reinterpret_cast<const char*>(packet.packet), size_t(packet.bytes));
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return packets;
}

const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The number of the page that begins at header.
uint32_t PageNumber(const unsigned char* header) {
  return uint32_t(header[18]) | uint32_t(header[19]) << 8 | uint32_t(header[20]) << 16 |
         uint32_t(header[21]) << 24;
}

TEST_F(DecodeTest, PacketsAreMeasuredAsLiboggGathersThem) {
  const std::string good = EncodeOgg(Tone(44100, 2, 44100, 441, 8000), 2, 44100);
  WriteFile("good.ogg", good);
  auto want = LoadSound("good.ogg");
  ASSERT_TRUE(want) << LoadError();
  const std::vector<std::string> packets = PacketsOf(good);
  ASSERT_GT(packets.size(), 20u);
  const std::vector<std::string> pages = OggPages(good);
  const uint32_t serial = 0x7117, other = 0x5eed, third = 0x5eef;
  // good with its tenth packet followed by zeros, which the decoder never reads.
  const auto longer = [&](size_t zeros) {
    return OggWithPacket(good, 10, packets[10] + std::string(zeros, '\0'));
  };
  // Other streams' pages laid among good's: their first pages beside its first, the rest after
  // its headers.
  const auto beside = [&](const std::string& first, const std::string& rest) {
    std::string bytes = pages[0] + first;
    for (size_t n = 1; n < pages.size(); n++) bytes += pages[n] + (n == 2 ? rest : "");
    return bytes;
  };
  const auto begin = [](uint32_t s) { return OggPage(s, 0, 2, {0}, ""); };
  const auto end = [](uint32_t s, uint32_t n) {
    return OggPage(s, n, 5, {10}, std::string(10, 0));
  };
  // Each packet of sound followed by zeros: 2.5 MiB in all, no more than 64 KiB at once.
  std::vector<std::pair<size_t, std::string>> padded;
  for (size_t n = 3; n < packets.size(); n++)
    padded.emplace_back(n, packets[n] + std::string((5u << 19) / (packets.size() - 3), '\0'));
  // A packet of 3 MiB whose pages go on after a page lost 1.5 MiB in: libogg drops what it
  // gathered there, and the rest of the packet with it.
  long long gathered = 0;
  const std::string gap =
      ChangePages(longer(3u << 20), [&](unsigned char* header, unsigned char*, size_t, bool) {
        if (std::count(header + 27, header + 27 + header[26], 255) == header[26])
          gathered += 255 * header[26];
        if (gathered > (3 << 19)) PutLe(header + 18, PageNumber(header) + 1, 4);
      });
  const std::string unmarked =
      ChangePages(longer(3u << 20),
                  [](unsigned char* header, unsigned char*, size_t, bool) { header[5] &= 2 | 4; });
  // A packet of 1.5 MiB in one stream, and one of 1 MiB in another that begins before it ends:
  // the room libogg took for the first is let go with it.
  const std::string first = FullPages(other, 1, 24), second = FullPages(third, 1, 16);
  const size_t page = 27 + 255 + 255 * 255;  // a full page
  const std::string after = first.substr(0, first.size() - page) + second.substr(0, page) +
                            first.substr(first.size() - page) + end(other, 25) +
                            second.substr(page) + end(third, 17);
  // 62 streams each with a small packet in progress, beside one whose packet grows: libogg keeps
  // 28 KiB for each, 12 KiB of it for lacing values.
  std::string many_first, many_begun, many_ended;
  for (uint32_t n = 0; n < 62; n++) {
    many_first += begin(0x100 + n);
    many_begun += OggPage(0x100 + n, 1, 0, {255}, std::string(255, 0));
    many_ended += end(0x100 + n, 2);
  }
  // A page of a later version of the format, which libogg refuses: it is no page to anyone.
  std::string later = OggPage(other, 0, 0, {10}, std::string(10, 0));
  later[4] = 1;
  ChecksumPage(later);
  const char* refused = "has a packet of more than 2 MiB";
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // "" when it loads
    bool same;        // with good's samples
  } cases[] = {
      {"a comment header of 3 MiB",
       OggWithHeaders(good, CommentHeader("us", {std::string(3u << 20, 'x')})), refused, false},
      {"a setup header of 3 MiB",
       OggWithHeaders(good, packets[1], packets[2] + std::string(3u << 20, '\0')), refused, false},
      {"a packet of sound of 3 MiB", longer(3u << 20), refused, false},
      {"a packet of sound of 3 MiB whose pages are not marked as continued", unmarked, refused,
       false},
      {"a packet of 3 MiB on the stream's number after its last page",
       good + FullPages(serial, PageNumber(Bytes(pages.back())) + 1, 48), refused, false},
      {"a packet of 3 MiB in another stream beside it",
       beside(begin(other), FullPages(other, 1, 48) + end(other, 49)), refused, false},
      {"packets of 1.5 MiB in two streams at once",
       beside(begin(other) + begin(third),
              FullPages(other, 1, 24) + FullPages(third, 1, 24) + end(other, 25) + end(third, 25)),
       "has packets of more than 2 MiB at once", false},
      {"a packet of 640 KiB beside 62 streams with packets in progress",
       beside(many_first + begin(third),
              many_begun + FullPages(third, 1, 10) + end(third, 11) + many_ended),
       "has packets of more than 2 MiB at once", false},
      {"a packet of sound of 1.5 MiB", longer(3u << 19), "", true},
      {"packets of 1.5 MiB and then 1 MiB in two streams, the second begun before the first ends",
       beside(begin(other) + begin(third), after), "", true},
      {"a page of a later version of the format among them", beside("", later), "", true},
      {"packets of sound of 2.5 MiB in all", OggWithPackets(good, padded), "", true},
      {"a packet of sound of 3 MiB over a lost page", gap, "", false},
      // libvorbisfile reads a stream's headers from a fresh state, which would leave it out.
      {"a stream begun under a serial number whose pages before left a packet in progress",
       good + FullPages(other, 7, 1) + OggWithSerial(good, other),
       "damaged Ogg Vorbis sound (file ends early)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("packets.ogg", c.bytes);
    SetLoadError("");
    auto sound = LoadSound("packets.ogg");
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_EQ(bool(sound), c.why.empty());
    if (!sound) continue;
    if (c.same) {
      EXPECT_EQ(sound->samples, want->samples);
    } else {
      // The packet lost with the page, and the frames it overlaps with.
      EXPECT_NEAR(double(sound->Frames()), double(want->Frames()), 4096);
    }
  }
}

TEST_F(DecodeTest, WhatLibvorbisfileKeepsOfEveryLinkIsBounded) {
  const std::string link = EncodeOgg(Tone(4410, 1, 44100, 441, 8000), 1, 44100);
  const std::string commented =
      OggWithHeaders(link, CommentHeader("us", {std::string(3u << 19, 'x')}));
  const auto chain = [](const std::string& one, int links) {
    std::string bytes;
    for (int n = 0; n < links; n++) bytes += OggWithSerial(one, 100 + uint32_t(n));
    return bytes;
  };
  // Empty streams begun beside the sound's (count in all with it), and ended before its headers.
  const auto together = [&](int count) {
    const std::vector<std::string> pages = OggPages(link);
    std::string bytes = pages[0];
    for (int n = 1; n < count; n++) bytes += OggPage(uint32_t(n), 0, 2, {0}, "");
    for (int n = 1; n < count; n++) bytes += OggPage(uint32_t(n), 1, 4, {0}, "");
    for (size_t n = 1; n < pages.size(); n++) bytes += pages[n];
    return bytes;
  };
  // count Vorbis streams begun together: one link, whose first Vorbis stream libvorbisfile plays.
  const auto vorbis_together = [&](int count) {
    std::string first, rest;
    for (int n = 0; n < count; n++) {
      const std::vector<std::string> pages = OggPages(OggWithSerial(link, 200 + uint32_t(n)));
      first += pages[0];
      for (size_t p = 1; p < pages.size(); p++) rest += pages[p];
    }
    return first + rest;
  };
  // count empty streams begun one after another after the sound, none of them ended.
  const auto apart = [&](int count) {
    std::string bytes = link;
    for (int n = 1; n <= count; n++)
      bytes += OggPage(uint32_t(n), 0, 2, {0}, "") + OggPage(uint32_t(n), 1, 0, {0}, "");
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    std::string why;  // "" when it loads
  } cases[] = {
      {"a chain of 16 links", chain(link, 16), ""},
      {"a chain of 17 links", chain(link, 17), "is a chain of more than 16 Vorbis streams"},
      {"a link with 1.5 MiB of comments", commented, ""},
      {"two links with 1.5 MiB of comments each", chain(commented, 2),
       "has Vorbis headers of more than 2 MiB"},
      // Each kept in a block of its own.
      {"a link with 10 000 empty comments",
       OggWithHeaders(link, CommentHeader("us", std::vector<std::string>(10000))), ""},
      {"a link with 50 000 empty comments",
       OggWithHeaders(link, CommentHeader("us", std::vector<std::string>(50000))),
       "has Vorbis headers of more than 2 MiB"},
      {"64 streams begun together", together(64), ""},
      {"65 streams begun together", together(65), "has more than 64 streams at once"},
      {"65 streams begun one after another, none ended", apart(65),
       "has more than 64 streams at once"},
      {"20 Vorbis streams begun together", vorbis_together(20), ""},
      {"65 Vorbis streams begun together", vorbis_together(65), "has more than 64 streams at once"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("links.ogg", c.bytes);
    SetLoadError("");
    EXPECT_EQ(bool(LoadSound("links.ogg")), c.why.empty());
    EXPECT_EQ(LoadError(), c.why);
  }
}

TEST_F(DecodeTest, CodebooksThatWouldTakeLibvorbisTooMuchAreRefused) {
  const char* large = "has codebooks too large to decode";
  struct Case {
    const char* what;
    int books;
    long entries;
    int dim;
    const char* why;  // "" when it loads
    int values = 1;   // on each axis of a lattice
  } cases[] = {
      {"a book of 65536 entries", 1, 65536, 1, ""},
      {"a book of 65537 entries", 1, 65537, 1, large},
      // Whose codewords libvorbis would sort on 12 MiB of stack.
      {"a book of 2^20 entries", 1, 1 << 20, 1, large},
      {"16 books of 65536 entries", 16, 65536, 1, ""},
      {"17 books of 65536 entries", 17, 65536, 1, large},
      {"a book of 4096 vectors of 128 values", 1, 4096, 128, ""},
      {"a book of 4096 vectors of 256 values", 1, 4096, 256, large},
      // 4 = 64^(1/3), which std::pow gives a little short.
      {"two lattice books of 4^3 entries", 2, 64, 3, "", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("books.ogg", OggOfCodebooks(c.books, c.entries, c.dim, c.values));
    SetLoadError("");
    auto sound = LoadSound("books.ogg");
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_EQ(bool(sound), *c.why == '\0');
    if (sound) {
      EXPECT_GT(sound->Frames(), 0u);
    }
  }
}

TEST_F(DecodeTest, WavInEveryEncodingDecodesToTheSameSamples) {
  struct Case {
    const char* name;
    WavEncoding encoding;
    int channels, rate;
    int tolerance;  // 8 bits keep only the high byte
  };
  const Case cases[] = {
      {"16-bit mono", WavEncoding::PCM16, 1, 44100, 0},
      {"16-bit stereo at 22050 Hz", WavEncoding::PCM16, 2, 22050, 0},
      {"8-bit mono", WavEncoding::PCM8, 1, 44100, 256},
      {"24-bit stereo", WavEncoding::PCM24, 2, 44100, 0},
      {"float stereo at 48000 Hz", WavEncoding::FLOAT32, 2, 48000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int frames = c.rate / 10;
    const auto tone = Tone(frames, c.channels, c.rate, 441, 20000);
    // The name says Ogg: the content decides.
    WriteFile("SFX/fx1.ogg", WAVFile(tone, c.channels, c.rate, c.encoding));
    auto sound = LoadSound("SFX/fx1.ogg", SOUNDLOOP);
    ASSERT_TRUE(sound) << LoadError();
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_TRUE(sound->loop);
    EXPECT_EQ(sound->Frames(), size_t((int64_t(frames) * 44100 + c.rate - 1) / c.rate));
    const auto want = c.rate == 44100 ? tone : Resample(tone, c.channels, c.rate, 44100);
    ASSERT_EQ(sound->samples.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
      ASSERT_NEAR(sound->samples[i], want[i], c.tolerance + (c.rate == 44100 ? 0 : 2)) << i;
  }
}

// Floats at full scale and past it keep their sign: +1.0 is the loudest sample, -1.0 the
// quietest or the one above it, and louder is held there, never wrapped to the other end.
TEST_F(DecodeTest, FloatWavAtAndPastFullScaleKeepsItsSign) {
  const std::vector<double> samples = {1.0, -1.0, 1.5, -1.5, 1e30, -1e30, 0.5, -0.5, 0.0, -0.0};
  struct Want {
    int low, high;
  };
  const Want want[] = {
      {32767, 32767},   {-32768, -32767}, {32767, 32767},   {-32768, -32767}, {32767, 32767},
      {-32768, -32767}, {16383, 16384},   {-16384, -16383}, {0, 0},           {0, 0}};
  for (int bits : {32, 64}) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::to_string(bits) + "-bit floats, " + std::to_string(channels) + " channels");
      WriteFile("full.wav", FloatWAVFile(samples, channels, 44100, bits));
      auto sound = LoadSound("full.wav");
      ASSERT_TRUE(sound) << LoadError();
      ASSERT_EQ(sound->samples.size(), samples.size());
      for (size_t i = 0; i < samples.size(); i++) {
        SCOPED_TRACE(samples[i]);
        EXPECT_GE(sound->samples[i], want[i].low);
        EXPECT_LE(sound->samples[i], want[i].high);
      }
    }
  }
}

TEST_F(DecodeTest, ASixMinuteSoundLoadsAndTheLengthLimitNamesItself) {
  // 8-bit mono at 8000 Hz keeps the files small: the limit counts time, not bytes.
  const auto minutes = [](int m) {
    const uint32_t bytes = uint32_t(m) * 60 * 8000;
    return WAVHeader(1, 8000, bytes, 8) + std::string(bytes, char(128));
  };
  WriteFile("six.wav", minutes(6));
  auto six = LoadSound("six.wav");
  ASSERT_TRUE(six) << LoadError();
  EXPECT_EQ(six->Frames(), 6u * 60 * 44100);
  WriteFile("long.wav", minutes(31));
  EXPECT_FALSE(LoadSound("long.wav"));
  EXPECT_EQ(LoadError(), "is longer than 30 minutes");
}

// Minutes of stereo at 1 Hz: a few KB, 10.6 MB a minute once brought to 44100 Hz.
std::string MinutesAt1Hz(int minutes) {
  const uint32_t bytes = uint32_t(minutes) * 60 * 4;
  return WAVHeader(2, 1, bytes) + std::string(bytes, '\x10');
}

TEST_F(DecodeTest, DecodedSoundsTakeAtMostTheTotalAndTheSoundThatPassesItIsTheOneRefused) {
  // Two sounds of thirty minutes fit in the total, with less than five minutes to spare.
  const std::string longest = MinutesAt1Hz(30);
  WriteFile("five.wav", MinutesAt1Hz(5));
#ifndef __SANITIZE_ADDRESS__  // which keeps memory of its own
  const long long before = PeakMemory();
#endif
  std::vector<SoundFile> files;
  for (int n = 1; n <= 4; n++) {
    const std::string path = "SFX/fx" + std::to_string(n) + ".ogg";
    WriteFile(path, longest);
    files.push_back(SoundFile{path, 0, nullptr, ""});
  }
  {
    // Loading side by side, in whatever order the loads reach the total.
    SoundBatch batch(files);
    std::vector<SoundFile>& loaded = batch.Finish();
    for (int n = 0; n < 2; n++) {
      SCOPED_TRACE(loaded[n].path);
      ASSERT_TRUE(loaded[n].sound) << loaded[n].why;
      EXPECT_EQ(loaded[n].sound->Frames(), 30u * 60 * 44100);
    }
    EXPECT_FALSE(loaded[2].sound);
    EXPECT_EQ(loaded[2].why, "takes the sounds loaded past 640 MiB");
#ifndef __SANITIZE_ADDRESS__  // which keeps memory of its own
    EXPECT_LT(PeakMemory() - before, 700LL << 20) << "bytes more at the peak";
#endif
    // One at a time too, while they are held.
    EXPECT_FALSE(LoadSound("five.wav"));
    EXPECT_EQ(LoadError(), "takes the sounds loaded past 640 MiB");
  }
  // Sounds that are let go give their share back.
  EXPECT_TRUE(LoadSound("five.wav")) << LoadError();
}

TEST_F(DecodeTest, RefusedWavFilesSayWhy) {
  const auto tone = Tone(4410, 2, 44100, 441, 8000);
  const std::string good = WAVFile(tone, 2, 44100);
  std::string hugerate = good;
  hugerate[24] = hugerate[25] = hugerate[26] = char(0x10);  // 1052688 Hz
  struct Case {
    const char* name;
    std::string bytes;
    std::string why;  // what LoadError() begins with
  };
  const Case cases[] = {
      {"header only", good.substr(0, 12), "damaged WAV sound ("},
      {"no data chunk", good.substr(0, 36), "damaged WAV sound ("},
      {"six channels", WAVFile(Tone(100, 6, 44100, 441, 8000), 6, 44100),
       "is neither mono nor stereo"},
      {"a rate above 192000 Hz", hugerate, "has an unusable sample rate"},
      {"RIFF of another form", "RIFF\x04\0\0\0AVI LIST", "not a sound this game can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.wav", c.bytes);
    SetLoadError("");
    EXPECT_FALSE(LoadSound("bad.wav"));
    EXPECT_EQ(LoadError().substr(0, c.why.size()), c.why) << LoadError();
  }
  // A data chunk cut short gives what is there.
  WriteFile("cut.wav", good.substr(0, 44 + 4 * 1000));
  auto cut = LoadSound("cut.wav");
  ASSERT_TRUE(cut) << LoadError();
  EXPECT_EQ(cut->Frames(), 1000u);
}

TEST(Resample, InterpolatesBetweenFramesAndHoldsTheLast) {
  EXPECT_EQ(Resample({0, 100, 201}, 1, 22050, 44100),
            (std::vector<int16_t>{0, 50, 100, 151, 201, 201}));
  EXPECT_EQ(Resample({0, 0, 300, -300}, 2, 22050, 44100),
            (std::vector<int16_t>{0, 0, 150, -150, 300, -300, 300, -300}));
  EXPECT_EQ(Resample(std::vector<int16_t>(480, 9), 1, 48000, 44100), std::vector<int16_t>(441, 9));
  EXPECT_EQ(Resample({-32768, 32767}, 1, 1, 4),
            (std::vector<int16_t>{-32768, -16384, -1, 16383, 32767, 32767, 32767, 32767}));
  EXPECT_TRUE(Resample({}, 2, 22050, 44100).empty());
}

TEST_F(DecodeTest, AnRF64FileLoadsAsAWav) {
  const auto tone = Tone(4410, 2, 22050, 441, 8000);
  WriteFile("SFX/fx2.ogg", RF64File(tone, 2, 22050));
  auto sound = LoadSound("SFX/fx2.ogg");
  ASSERT_TRUE(sound) << LoadError();
  EXPECT_EQ(sound->channels, 2);
  EXPECT_EQ(sound->samples, Resample(tone, 2, 22050, 44100));
}

// The limits are inclusive: 192000 Hz, and thirty minutes, load; a hertz or a frame more is
// refused. At 1 Hz thirty minutes are 1800 frames, and the Ogg files say 1 Hz of a stream
// encoded at another rate. Nothing stays charged after any of them.
TEST_F(DecodeTest, SoundsAtTheirLimitsLoadAndOnePastIsRefused) {
  const auto wav_at = [](int rate) { return WAVFile(Tone(1920, 1, rate, 441, 8000), 1, rate); };
  const auto ogg_at = [](uint32_t rate) {
    return WithRate(EncodeOgg(Tone(1920, 1, 44100, 441, 8000), 1, 44100), rate);
  };
  const auto wav_frames = [](int frames) {
    return WAVFile(std::vector<int16_t>(size_t(frames), 1000), 1, 1);
  };
  const auto ogg_frames = [](int frames) {
    return WithRate(EncodeOgg(Tone(frames, 1, 8000, 300, 8000), 1, 8000), 1);
  };
  const size_t minutes30 = 30 * 60 * 44100;
  const struct {
    const char* what;
    std::string bytes;
    const char* why;  // "" when it loads
    size_t frames;    // once at 44100 Hz
  } cases[] = {
      {"a wav at 192000 Hz", wav_at(192000), "", 441},
      {"a wav at 192001 Hz", wav_at(192001), "has an unusable sample rate", 0},
      {"an ogg at 192000 Hz", ogg_at(192000), "", 441},
      {"an ogg at 192001 Hz", ogg_at(192001), "has an unusable sample rate", 0},
      {"a wav of thirty minutes", wav_frames(1800), "", minutes30},
      {"a wav a frame longer", wav_frames(1801), "is longer than 30 minutes", 0},
      {"an ogg of thirty minutes", ogg_frames(1800), "", minutes30},
      {"an ogg a frame longer", ogg_frames(1801), "is longer than 30 minutes", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("limit.wav", c.bytes);
    SetLoadError("");
    auto sound = LoadSound("limit.wav");
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_EQ(bool(sound), *c.why == '\0');
    if (sound) {
      EXPECT_EQ(sound->Frames(), c.frames);
    }
    sound.reset();
    EXPECT_EQ(Charged(), 0);
  }
}

// Bytes of exactly 512 MiB pass the size limit, and what refuses them is their header's length;
// a byte more, their size refuses them. The header claims every byte, zeros after it (a mapping
// of no memory of its own).
TEST(SoundSize, BytesOfExactlyTheSizeLimitAreNotRefusedForTheirSize) {
  const size_t limit = size_t(512) << 20;
  void* map = mmap(nullptr, limit + 1, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  auto* bytes = static_cast<uint8_t*>(map);
  const struct {
    size_t size;
    std::string why;
  } cases[] = {
      {limit, "is longer than 30 minutes"},
      {limit + 1, "too large (536870913 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string header = WAVHeader(1, 8000, uint32_t(c.size - 44));
    std::copy(header.begin(), header.end(), bytes);
    DecodedSound out;
    std::string why;
    EXPECT_FALSE(DecodeSound(bytes, c.size, out, why));
    EXPECT_EQ(why, c.why);
  }
  munmap(map, limit + 1);
}

TEST(SoundTotal, AChargeOfExactlyTheTotalIsTakenAndOneByteMoreIsNot) {
  ASSERT_EQ(Charged(), 0);
  SoundCharge all, more;
  EXPECT_FALSE(all.Set(size_t(MAXSOUNDTOTALBYTES) + 1));
  EXPECT_EQ(all.Bytes(), 0u);
  EXPECT_TRUE(all.Set(size_t(MAXSOUNDTOTALBYTES)));
  EXPECT_FALSE(more.Set(1));
  EXPECT_TRUE(all.Set(size_t(MAXSOUNDTOTALBYTES) - 2));
  EXPECT_TRUE(more.Set(2));
  EXPECT_FALSE(more.Set(3));
  EXPECT_EQ(more.Bytes(), 2u);
}

// The Ogg Vorbis file with its last page's count of frames (its granule position) as frames.
std::string WithLastCount(const std::string& ogg, uint64_t frames) {
  return ChangePages(ogg, [frames](unsigned char* header, unsigned char*, size_t, bool last) {
    if (last) PutLe(header + 6, frames, 8);
  });
}

// Sounds of every kind loaded, refused part-way, reloaded by a batch and let go: a sound held is
// charged the room its samples take and no more, and nothing stays charged once they are gone.
TEST_F(DecodeTest, NothingStaysChargedOnceTheSoundsAreGone) {
  ASSERT_EQ(Charged(), 0);
  CreateSound(Tone(1000, 2, 22050, 441, 8000), 2, 22050);
  EXPECT_EQ(Charged(), 0);

  const std::string tone = EncodeOgg(Tone(4 * 22050, 2, 22050, 441, 8000), 2, 22050);
  // Silence packs tighter than the room a file's size is trusted for: its room grows as it goes.
  const std::string silence = EncodeOgg(std::vector<int16_t>(size_t(120) * 44100, 0), 1, 44100);
  ASSERT_LT(silence.size() * 64, size_t(120) * 44100);
  const std::string second = WAVFile(Tone(44100, 2, 44100, 441, 8000), 2, 44100);
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"tone.ogg", tone},
      {"silence.ogg", silence},
      // Its count claims ten times the frames it holds: room taken on its word, then let go.
      {"overstated.ogg", WithLastCount(tone, 40 * 22050)},
      {"pcm16.wav", second},
      {"pcm8.wav", WAVFile(Tone(8000, 1, 8000, 441, 8000), 1, 8000, WavEncoding::PCM8)},
      {"float.wav", WAVFile(Tone(4800, 2, 48000, 441, 8000), 2, 48000, WavEncoding::FLOAT32)},
      {"rf64.wav", RF64File(Tone(2205, 1, 22050, 441, 8000), 1, 22050)},
      {"cut.wav", second.substr(0, second.size() / 3)},
  };
  {
    std::vector<std::shared_ptr<TSound>> held;
    long long room = 0;
    for (const auto& f : files) {
      SCOPED_TRACE(f.name);
      WriteFile(f.name, f.bytes);
      auto sound = LoadSound(f.name);
      ASSERT_TRUE(sound) << LoadError();
      const std::vector<int16_t>& samples = sound->samples;
      EXPECT_LE(samples.capacity(), samples.size() + samples.size() / 8 + 4096);
      room += static_cast<long long>(samples.capacity() * sizeof(int16_t));
      EXPECT_EQ(Charged(), room);
      held.push_back(sound);
    }
    // Silence whose room grows while the total has no room for half as much again: it grows by
    // what each stretch needs, and once it has grown only its new room stays charged.
    {
      const long long samples = 20 * 44100;
      const std::string quiet = EncodeOgg(std::vector<int16_t>(size_t(samples), 0), 1, 44100);
      ASSERT_LT(quiet.size() * 64, size_t(samples));
      SoundCharge filler;
      ASSERT_TRUE(filler.Set(size_t(MAXSOUNDTOTALBYTES - room - samples * 2 * 11 / 5)));
      WriteFile("quiet.ogg", quiet);
      auto sound = LoadSound("quiet.ogg");
      ASSERT_TRUE(sound) << LoadError();
      EXPECT_EQ(sound->samples.size(), size_t(samples));
      EXPECT_EQ(Charged(),
                room + static_cast<long long>(filler.Bytes() + sound->samples.capacity() * 2));
    }

    // A second of 44100 Hz stereo, as it is held.
    const long long small = 44100 * 2 * 2;
    ASSERT_EQ(held[3]->samples.capacity() * sizeof(int16_t), size_t(small));

    // Room for less than three of those: ten minutes are refused as their room is taken.
    SoundCharge filler;
    ASSERT_TRUE(filler.Set(size_t(MAXSOUNDTOTALBYTES - room - 3 * small + 1)));
    WriteFile("long.wav", WAVFile(std::vector<int16_t>(1200, 100), 2, 1));
    EXPECT_FALSE(LoadSound("long.wav"));
    EXPECT_EQ(LoadError(), "takes the sounds loaded past 640 MiB");
    EXPECT_EQ(Charged(), room + static_cast<long long>(filler.Bytes()));

    // Side by side the long one may reach the total first: it and the files after it are loaded
    // again, each one's earlier sound let go before it is.
    WriteFile("first.wav", second);
    WriteFile("third.wav", second);
    std::vector<SoundFile> batch_files = {
        {"first.wav", 0, nullptr, ""}, {"long.wav", 0, nullptr, ""}, {"third.wav", 0, nullptr, ""}};
    SoundBatch batch(batch_files);
    std::vector<SoundFile>& loaded = batch.Finish();
    EXPECT_TRUE(loaded[0].sound) << loaded[0].why;
    EXPECT_FALSE(loaded[1].sound);
    EXPECT_EQ(loaded[1].why, "takes the sounds loaded past 640 MiB");
    EXPECT_TRUE(loaded[2].sound) << loaded[2].why;
    EXPECT_EQ(Charged(), room + static_cast<long long>(filler.Bytes()) + 2 * small);
    for (SoundFile& f : loaded) f.sound.reset();
    EXPECT_EQ(Charged(), room + static_cast<long long>(filler.Bytes()));
  }
  EXPECT_EQ(Charged(), 0);
}

// Every frame is kept whatever the rate: n frames at rate Hz become ceil(n * 44100 / rate),
// whole or a stretch at a time.
TEST(Resample, TheLengthIsTheCeilingOfTheFramesAtTheNewRate) {
  for (int rate : {1, 7, 8000, 11025, 22050, 32000, 44099, 44100, 44101, 48000, 96000, 192000}) {
    for (int frames : {1, 2, 3, 5, 99, 1000, 4097}) {
      if (uint64_t(frames) * 44100 / uint64_t(rate) > 1000000) continue;  // kept short
      for (int channels : {1, 2}) {
        SCOPED_TRACE(testing::Message()
                     << frames << " frames at " << rate << " Hz, " << channels << " channels");
        const auto in = Tone(frames, channels, rate, 3, 9000);
        const uint64_t want = (uint64_t(frames) * 44100 + uint64_t(rate) - 1) / uint64_t(rate);
        const auto whole = Resample(in, channels, rate, 44100);
        EXPECT_EQ(whole.size(), want * size_t(channels));
        Resampler stretches(channels, rate, 44100);
        std::vector<int16_t> out;
        uint64_t told = 0;
        for (int at = 0; at < frames; at += 3) {
          const int n = std::min(3, frames - at);
          told += stretches.Adds(uint64_t(n));
          stretches.Add(&in[size_t(at) * size_t(channels)], size_t(n), out);
        }
        told += stretches.Finishes();
        stretches.Finish(out);
        EXPECT_EQ(told, want);
        EXPECT_EQ(out, whole);
      }
    }
  }
}

}  // namespace
