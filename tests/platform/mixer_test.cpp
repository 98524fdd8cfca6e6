// mixer_test.cpp -- the mixer pulled offline: replacement, sums, volumes, loops, saturation,
// sounds that outlive their channels and pulls that never wait for a play.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/loaderror.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav_fixture.h"

namespace {

// A sound output on a headless device that nothing pulls but the test.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessBackend& backend = InstallHeadless();
    backend.audio_device = true;
    StopSoundOutput();
    StartSoundOutput();
    ASSERT_TRUE(WaitForSoundDevice());
    ASSERT_EQ(backend.audio, &SoundMixer());
  }
  void TearDown() override { StopSoundOutput(); }

  // The next frames of output, interleaved left, right.
  static std::vector<int16_t> Pull(int frames) {
    std::vector<int16_t> out(size_t(frames) * 2, 12345);
    SoundMixer().Mix(out.data(), frames);
    return out;
  }
};

// A mono sound of frames frames at one value.
std::shared_ptr<TSound> Flat(int16_t value, int frames, int flags = 0) {
  return CreateSound(std::vector<int16_t>(size_t(frames), value), 1, 44100, flags);
}

// A stereo sound whose frame i is (base + i, -(base + i)): every frame tells where it came from.
std::vector<int16_t> RampSamples(int base, int frames) {
  std::vector<int16_t> s;
  for (int i = 0; i < frames; i++) {
    s.push_back(int16_t(base + i));
    s.push_back(int16_t(-(base + i)));
  }
  return s;
}
std::shared_ptr<TSound> Ramp(int base, int frames, int flags = 0) {
  return CreateSound(RampSamples(base, frames), 2, 44100, flags);
}

TEST_F(MixerTest, ReplacementCutsTheOldSoundAndStartsTheNewFromItsBeginning) {
  auto channel = AllocChannel();
  PlaySound(Ramp(1000, 5000), channel);
  auto first = Pull(300);
  EXPECT_EQ(first[0], 1000);
  EXPECT_EQ(first[599], -1299);

  auto second = Ramp(20000, 5000);
  PlaySound(second, channel);
  auto after = Pull(700);  // across a chunk of the mixer's own
  EXPECT_EQ(after, RampSamples(20000, 700));
  EXPECT_EQ(SoundMixer().Voices(), 1);

  // The same sound again starts over.
  PlaySound(second, channel);
  EXPECT_EQ(Pull(10), RampSamples(20000, 10));
}

TEST_F(MixerTest, TwoRequestsBeforeAPullOnlyTheSecondIsHeard) {
  // The orb sound and then the death sound on the event channel in one frame.
  auto bonusc = AllocChannel();
  SetChannelVolume(bonusc, 0.3f);
  PlaySound(Flat(10000, 2000), bonusc);
  PlaySound(Ramp(100, 2000), bonusc);
  auto out = Pull(2000);
  for (int i = 0; i < 2000; i += 111) {
    EXPECT_NEAR(out[2 * i], (100 + i) * 0.3, 1) << i;
    EXPECT_NEAR(out[2 * i + 1], -(100 + i) * 0.3, 1) << i;
  }
  EXPECT_EQ(Pull(10), std::vector<int16_t>(20, 0));
}

TEST_F(MixerTest, ChannelsSumWithTheirVolumesKeptFromSoundToSound) {
  auto ballc = AllocChannel();
  auto bonusc = AllocChannel();
  SetChannelVolume(ballc, 0.15f);
  SetChannelVolume(bonusc, 0.3f);
  PlaySound(Flat(10000, 1000), ballc);  // mono: the same on both sides
  PlaySound(CreateSound({10000, -10000}, 2, 44100, SOUNDLOOP), bonusc);
  auto music = PlaySound(Flat(100, 1000), nullptr);  // a fresh channel, full volume
  EXPECT_NE(music, ballc);
  EXPECT_NE(music, bonusc);
  auto out = Pull(1000);
  EXPECT_NEAR(out[0], 1500 + 3000 + 100, 1);
  EXPECT_NEAR(out[1], 1500 - 3000 + 100, 1);
  EXPECT_EQ(out[1998], out[0]);
  EXPECT_EQ(out[1999], out[1]);

  // A new sound on ballc plays at ballc's volume; the others are untouched by it.
  PlaySound(Flat(-20000, 1000), ballc);
  out = Pull(1);
  EXPECT_NEAR(out[0], -3000 + 3000, 1);
  EXPECT_NEAR(out[1], -3000 - 3000, 1);
}

TEST_F(MixerTest, VolumeChangeReachesTheSoundPlaying) {
  auto channel = AllocChannel();
  PlaySound(Flat(10000, 1000), channel);
  EXPECT_EQ(Pull(1)[0], 10000);
  SetChannelVolume(channel, 0.5f);
  EXPECT_EQ(Pull(1)[0], 5000);
}

TEST_F(MixerTest, LoopRepeatsSampleExactAndOneShotEnds) {
  auto loop = PlaySound(Ramp(1, 1000, SOUNDLOOP));
  auto once = PlaySound(Flat(7, 1500));
  std::vector<int16_t> out;
  for (int frames : {333, 700, 1, 1466}) {
    auto part = Pull(frames);
    out.insert(out.end(), part.begin(), part.end());
  }
  ASSERT_EQ(out.size(), 2u * 2500);
  for (int j = 0; j < 2500; j++) {
    const int k = j % 1000, extra = j < 1500 ? 7 : 0;
    ASSERT_EQ(out[2 * j], 1 + k + extra) << j;
    ASSERT_EQ(out[2 * j + 1], -(1 + k) + extra) << j;
  }
  EXPECT_EQ(SoundMixer().Voices(), 1);
}

TEST_F(MixerTest, SumsSaturateAtFullScale) {
  struct Case {
    int16_t a, b;
    int16_t want;
  };
  for (const Case& c :
       {Case{20000, 20000, 32767}, Case{-20000, -20000, -32768}, Case{32767, 32767, 32767},
        Case{-32768, -32768, -32768}, Case{30000, -30000, 0}, Case{16001, 16767, 32767},
        Case{-32768, 0, -32768}, Case{-16384, -16385, -32768}, Case{-16384, -16384, -32768},
        Case{-16384, -16383, -32767}}) {
    auto one = AllocChannel(), two = AllocChannel();
    PlaySound(Flat(c.a, 64), one);
    PlaySound(Flat(c.b, 64), two);
    auto out = Pull(64);
    EXPECT_EQ(out[0], c.want) << c.a << " + " << c.b;
    EXPECT_EQ(out[127], c.want) << c.a << " + " << c.b;
  }
}

TEST_F(MixerTest, ASoundWhoseChannelIsDroppedPlaysOnAndIsHeldWhileItPlays) {
  std::weak_ptr<TSound> music, effect;
  {
    auto m = Ramp(1, 100, SOUNDLOOP);
    auto e = Flat(1000, 150);
    music = m;
    effect = e;
    PlaySound(m, nullptr);
    PlaySound(e, nullptr);
  }
  auto out = Pull(120);
  EXPECT_EQ(out[0], 1 + 1000);
  EXPECT_EQ(out[2 * 110], 11 + 1000);  // wrapped
  EXPECT_FALSE(music.expired());
  EXPECT_FALSE(effect.expired());
  out = Pull(1000);
  EXPECT_EQ(out[2 * 999], 1 + (120 + 999) % 100);
  EXPECT_FALSE(music.expired());
  EXPECT_TRUE(effect.expired());  // ended, and let go
}

// A sound without frames, or none, on a channel that plays: the channel falls silent at once,
// and what plays on the others plays on.
TEST_F(MixerTest, AnEmptySoundOnABusyChannelStopsWhatItPlayed) {
  TempDir dir;
  WriteFile("empty.wav", WAVFile({}, 1, 22050));
  const auto loaded = LoadSound("empty.wav");
  ASSERT_TRUE(loaded) << LoadError();
  ASSERT_EQ(loaded->Frames(), 0u);
  const struct {
    const char* name;
    std::shared_ptr<TSound> sound;
  } cases[] = {
      {"a zero-length WAV file", loaded},
      {"an empty sound", CreateSound({}, 2, 44100)},
      {"an empty looping sound", CreateSound({}, 1, 44100, SOUNDLOOP)},
      {"no sound", nullptr},
  };
  for (const auto& c : cases) {
    for (bool looping : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (looping ? " over a looping sound" : ""));
      auto busy = AllocChannel();
      auto other = AllocChannel();
      PlaySound(Flat(1000, 5000, looping ? SOUNDLOOP : 0), busy);
      PlaySound(Flat(20, 5000), other);
      EXPECT_EQ(Pull(10)[0], 1020);
      PlaySound(c.sound, busy);
      EXPECT_EQ(Pull(10), std::vector<int16_t>(20, 20));
      EXPECT_EQ(SoundMixer().Voices(), 1);
      PlaySound(nullptr, other);
      EXPECT_EQ(Pull(10), std::vector<int16_t>(20, 0));
      EXPECT_EQ(SoundMixer().Voices(), 0);
    }
  }
}

// A play that replaces a request not yet pulled lets go of its sound under the mixer's lock: here
// the last hold of that sound keeps the lock until the pull is back, or for 10 s, ages past a pull
// that does not wait. The pull meanwhile gives silence; the play is heard at the next.
TEST(Mixer, APullNeverWaitsForAPlayThatHoldsTheLock) {
  Mixer mixer;
  std::mutex gate;
  std::condition_variable changed;
  bool letting_go = false, pulled = false, gave_up = false;
  // The replaced sound's deleter, which the play runs under the lock.
  const auto keep_the_lock = [&](const TSound* sound) {
    std::unique_lock<std::mutex> hold(gate);
    letting_go = true;
    changed.notify_all();
    gave_up = !changed.wait_for(hold, std::chrono::seconds(10), [&] { return pulled; });
    delete sound;
  };
  std::shared_ptr<const TSound> replaced(new TSound{std::vector<int16_t>(100, 7), 1, false},
                                         keep_the_lock);
  mixer.Play(1, std::move(replaced), 1.0f);
  std::thread main_thread([&] { mixer.Play(1, Flat(1000, 100), 1.0f); });
  {
    std::unique_lock<std::mutex> hold(gate);
    EXPECT_TRUE(changed.wait_for(hold, std::chrono::seconds(10), [&] { return letting_go; }));
  }
  std::vector<int16_t> out(2 * 64, 12345);
  mixer.Mix(out.data(), 64);
  {
    std::lock_guard<std::mutex> hold(gate);
    pulled = true;
  }
  changed.notify_all();
  main_thread.join();
  EXPECT_FALSE(gave_up);
  EXPECT_EQ(out, std::vector<int16_t>(2 * 64, 0));
  mixer.Mix(out.data(), 64);
  EXPECT_EQ(out, std::vector<int16_t>(2 * 64, 1000));
}

TEST_F(MixerTest, StoppedOutputDropsEverySound) {
  PlaySound(Flat(500, 1000, SOUNDLOOP));
  EXPECT_EQ(Pull(1)[0], 500);
  StopSoundOutput();
  EXPECT_FALSE(WaitForSoundDevice());
  EXPECT_EQ(Pull(4), std::vector<int16_t>(8, 0));
}

}  // namespace
