// sound_output_test.cpp -- the sound output starts with the first load, on the backend's device
// or, when none opens, in silence under which every sound call still succeeds.
#include <gtest/gtest.h>

#include <vector>

#include "platform/headless/headless.h"
#include "platform/mixer.h"
#include "platform/sound.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/tempdir.h"

namespace {

TEST(SoundOutput, FirstLoadOpensTheDeviceWithTheMixer) {
  TempDir dir;
  HeadlessBackend& backend = InstallHeadless();
  backend.audio_device = true;
  StopSoundOutput();
  auto early = PlaySound(CreateSound({9000}, 1, 44100));  // before any load: nothing is heard
  EXPECT_TRUE(early);
  EXPECT_EQ(backend.audio, nullptr);

  EXPECT_EQ(LoadSound("missing.ogg"), nullptr);  // a failed load starts the output all the same
  EXPECT_TRUE(SoundDevice());
  EXPECT_EQ(backend.audio, &SoundMixer());
  std::vector<int16_t> out(8, 1);
  SoundMixer().Mix(out.data(), 4);
  EXPECT_EQ(out, std::vector<int16_t>(8, 0));

  WriteFile("a.ogg", EncodeOgg(Tone(1000, 1, 44100, 441, 8000), 1, 44100));
  ASSERT_TRUE(LoadSound("a.ogg"));
  EXPECT_EQ(backend.audio, &SoundMixer());  // opened once
  StopSoundOutput();
  EXPECT_EQ(backend.audio, nullptr);
}

TEST(SoundOutput, WithoutADeviceEverySoundCallSucceedsInSilence) {
  TempDir dir;
  HeadlessBackend& backend = InstallHeadless();  // no audio device
  StopSoundOutput();
  WriteFile("SFX/music.ogg", EncodeOgg(Tone(4410, 2, 44100, 441, 8000), 2, 44100));
  auto music = LoadSound("SFX/music.ogg", SOUND_LOOP);
  ASSERT_TRUE(music);
  EXPECT_FALSE(SoundDevice());

  auto ballc = AllocChannel();
  SetChannelVolume(ballc, 0.15f);
  EXPECT_EQ(PlaySound(music, ballc), ballc);
  auto fresh = PlaySound(music);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, ballc);
  EXPECT_EQ(fresh->volume, 1.0f);
  EXPECT_EQ(ballc->volume, 0.15f);
  ASSERT_EQ(backend.sounds.size(), 2u);  // the requests are still told to the backend
  EXPECT_EQ(backend.sounds[1].channel, fresh.get());

  // Nothing reaches the mixer: a pull (should anything pull) is silence.
  std::vector<int16_t> out(64, 1);
  SoundMixer().Mix(out.data(), 32);
  EXPECT_EQ(out, std::vector<int16_t>(64, 0));
  EXPECT_EQ(SoundMixer().Voices(), 0);
  StopSoundOutput();
}

}  // namespace
