// sounds_test.cpp -- the generated sound effects and music decode at 44100 Hz with the lengths
// their sources give, and the music loops without a seam.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/content.h"
#include "tools/audio/effects.h"
#include "tools/audio/tone.h"
#include "tools/audio/tune.h"

namespace {

struct Decoded {
  bool ok = false;
  int channels = 0;
  long rate = 0;
  long frames = 0;                          // as the stream declares it
  std::vector<std::vector<float>> samples;  // per channel
  float peak() const {
    float p = 0;
    for (const auto& c : samples)
      for (float v : c) p = std::max(p, std::fabs(v));
    return p;
  }
};

Decoded decode(const std::string& path) {
  Decoded d;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return d;
  vorbis_info* info = ov_info(&file, -1);
  d.channels = info->channels;
  d.rate = info->rate;
  d.frames = static_cast<long>(ov_pcm_total(&file, -1));
  d.samples.resize(d.channels);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n <= 0) break;
    for (int c = 0; c < d.channels; c++)
      d.samples[c].insert(d.samples[c].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&file);
  d.ok = true;
  return d;
}

TEST(Sounds, EffectsDecodeWithTheirLengths) {
  std::vector<Effect> effects = readeffects(datafile("effects.txt"));
  float wallpeak = 1;
  for (int n = 1; n <= 8; n++) {
    std::string name = "fx" + std::to_string(n);
    SCOPED_TRACE(name);
    auto effect = std::find_if(effects.begin(), effects.end(),
                               [&](const Effect& e) { return e.name == name; });
    ASSERT_NE(effect, effects.end());
    Decoded d = decode(gamefile("SFX/" + name + ".ogg"));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.rate, 44100);
    EXPECT_EQ(d.channels, 1);
    EXPECT_EQ(d.frames, effect->frames());
    ASSERT_EQ(static_cast<long>(d.samples[0].size()), d.frames);
    // Heard, not clipped, and no click when it ends.
    EXPECT_GT(d.peak(), 0.3f);
    EXPECT_LT(d.peak(), 1.0f);
    EXPECT_LT(std::fabs(d.samples[0].back()), 0.02f);
    // The wall hits follow each other quickly; the bounce, heard at every landing, is the
    // shortest and softest of them.
    if (n >= 3 && n <= 5) {
      EXPECT_LE(d.frames, 44100 / 4);
      wallpeak = std::min(wallpeak, d.peak());
    }
    if (n == 6) {
      EXPECT_LE(d.frames, 44100 / 8);
      EXPECT_LT(d.peak(), wallpeak);
    }
  }
}

TEST(Sounds, MusicLoopsWithoutASeam) {
  Tune tune = readtune(datafile("tune.txt"), datafile("instruments.txt"));
  Decoded d = decode(gamefile("SFX/music.ogg"));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.rate, 44100);
  EXPECT_EQ(d.channels, 2);
  EXPECT_EQ(d.frames, tune.frames());
  EXPECT_GE(d.frames, 30 * 44100);
  EXPECT_LE(d.frames, 60 * 44100);
  EXPECT_GT(d.peak(), 0.1f);
  EXPECT_LT(d.peak(), 1.0f);
  for (int c = 0; c < d.channels; c++) {
    SCOPED_TRACE(c);
    const std::vector<float>& s = d.samples[c];
    ASSERT_EQ(static_cast<long>(s.size()), d.frames);
    // The step from the last sample back to the first is no bigger than the music's own steps
    // from one sample to the next mostly are.
    std::vector<float> steps(s.size() - 1);
    for (size_t i = 0; i + 1 < s.size(); i++) steps[i] = std::fabs(s[i + 1] - s[i]);
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    float usual = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), usual);
    // And the music is still playing there: a seam hidden in silence would not be a loop.
    float around = 0;
    for (size_t i = 0; i < 2205; i++)
      around = std::max({around, std::fabs(s[i]), std::fabs(s[s.size() - 1 - i])});
    EXPECT_GT(around, 0.02f);
  }
}

}  // namespace

// A tone that begins before its buffer: cut off, the buffer holds the tone from where the buffer
// begins; wrapped, the part before comes round at the end. Nothing is written outside it.
TEST(Sounds, AToneBeginningBeforeItsBufferStaysInside) {
  Tone tone;
  tone.gate = 0.05;
  const size_t frames = RATE / 10, early = RATE / 50;  // a 0.1 s buffer, 0.02 s early
  Buffer whole(frames + early);                        // the tone mixed from its start
  mixtone(whole, tone, false);
  tone.start = -static_cast<double>(early) / RATE;
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrapped" : "cut off");
    Buffer buffer(frames);
    mixtone(buffer, tone, wrap);
    for (size_t f = 0; f < frames; f++) {
      float want = whole.samples[2 * (f + early)];
      if (wrap && f >= frames - early) want += whole.samples[2 * (f + early - frames)];
      ASSERT_FLOAT_EQ(buffer.samples[2 * f], want) << "frame " << f;
    }
  }
}
