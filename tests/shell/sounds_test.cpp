// sounds_test.cpp -- loadsounds: the effects into their slots, the channels and their volumes,
// the pointer hidden, the music looping on a channel of its own; a bad file ends the program.
#include "shell/sounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "level/assets.h"
#include "platform/headless/headless.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "platform/sound/sounddecode.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/tempdir.h"

namespace {

// The nine files in SFX/: effect n is n * 1000 frames of mono, the music a short stereo tone.
class SoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n = 1; n <= 8; n++)
      WriteFile(Effect(n), EncodeOgg(Tone(n * 1000, 1, 44100, 200.0 * n, 6000), 1, 44100));
    music = EncodeOgg(Tone(2205, 2, 22050, 441, 9000), 2, 22050);
    WriteFile("SFX/music.ogg", music);
    backend = &InstallHeadless();
    backend->audio_device = true;
    StopSoundOutput();
  }
  void TearDown() override { StopSoundOutput(); }

  static std::string Effect(int n) { return "SFX/fx" + std::to_string(n) + ".ogg"; }

  TempDir dir;
  std::string music;
  HeadlessBackend* backend = nullptr;
};

TEST_F(SoundsTest, EffectsFillTheirSlotsAndTheMusicLoopsOnItsOwnChannel) {
  loadsounds();
  for (int n = 0; n < 8; n++) {
    ASSERT_TRUE(fx[n]) << n;
    EXPECT_EQ(fx[n]->Frames(), size_t(n + 1) * 1000) << n;
    EXPECT_FALSE(fx[n]->loop) << n;
  }
  ASSERT_TRUE(ballc);
  ASSERT_TRUE(bonusc);
  EXPECT_NE(ballc, bonusc);
  EXPECT_EQ(ballc->volume, 0.15f);
  EXPECT_EQ(bonusc->volume, 0.3f);
  EXPECT_FALSE(backend->pointer_visible);

  ASSERT_EQ(backend->sounds.size(), 1u);
  const HeadlessBackend::SoundRequest& request = backend->sounds[0];
  EXPECT_NE(request.channel, ballc.get());
  EXPECT_NE(request.channel, bonusc.get());
  for (const auto& effect : fx) EXPECT_NE(request.sound, effect.get());

  // Heard at full volume and again from its start, though the game keeps neither it nor its
  // channel.
  DecodedSound want;
  std::string why;
  ASSERT_TRUE(DecodeSound(reinterpret_cast<const uint8_t*>(music.data()), music.size(), want, why));
  const size_t length = want.samples.size() / 2;
  ASSERT_EQ(length, 4410u);
  std::vector<int16_t> out(length * 2 * 3);
  SoundMixer().Mix(out.data(), int(length * 3));
  for (size_t i = 0; i < out.size(); i++)
    ASSERT_EQ(out[i], want.samples[i % want.samples.size()]) << i;
}

TEST_F(SoundsTest, AFileThatWillNotLoadEndsTheProgramNamingIt) {
  struct Case {
    const char* file;
    const char* bytes;  // null: removed
    const char* message;
  };
  const Case cases[] = {
      {"SFX/fx3.ogg", nullptr, "^SFX/fx3\\.ogg: file is missing\n$"},
      {"SFX/fx8.ogg", "RIFF....WAVE", "^SFX/fx8\\.ogg: damaged WAV sound \\([^\n]*\\)\n$"},
      {"SFX/fx7.ogg", "ID3\x03", "^SFX/fx7\\.ogg: not a sound this game can read\n$"},
      {"SFX/music.ogg", nullptr, "^SFX/music\\.ogg: file is missing\n$"},
      {"SFX/music.ogg", "OggS\0\0\0", "^SFX/music\\.ogg: not a sound this game can read\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string keep = ReadFile(c.file);
    if (c.bytes) {
      WriteFile(c.file, c.bytes);
    } else {
      std::remove(c.file);
    }
    EXPECT_EXIT(loadsounds(), ::testing::ExitedWithCode(255), c.message);
    WriteFile(c.file, keep);
  }
  // The first faulty file in the order of loading is named, whichever fails first: the effects
  // in order, then the music.
  std::remove(Effect(7).c_str());
  std::remove("SFX/music.ogg");
  EXPECT_EXIT(loadsounds(), ::testing::ExitedWithCode(255), "^SFX/fx7\\.ogg: file is missing\n$");
  // With none there, the first is named.
  for (int n = 1; n <= 8; n++) std::remove(Effect(n).c_str());
  std::remove("SFX/music.ogg");
  EXPECT_EXIT(loadsounds(), ::testing::ExitedWithCode(255), "^SFX/fx1\\.ogg: file is missing\n$");
}

}  // namespace
