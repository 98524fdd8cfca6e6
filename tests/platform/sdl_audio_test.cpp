// sdl_audio_test.cpp -- the real output path: a sound loaded and played on the SDL2 backend is
// written out by SDL's disk audio driver exactly as decoded; a device that fails gives silence.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/sdl/sdl_backend.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/tempdir.h"

namespace {

void UseDiskDriver(const std::string& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
}

// Waits until the mixer has given frames more frames than it had at from; false after a long
// while (the disk driver stalled), which only guards against hanging.
bool WaitForMixed(uint64_t from, uint64_t frames) {
  auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (SoundMixer().Mixed() < from + frames) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

TEST(SdlAudio, DiskDriverWritesTheSoundPlayedThroughTheWholeChain) {
  TempDir dir;
  UseDiskDriver(dir.file("out.raw"));
  InstallSdlBackend();
  StopSoundOutput();
  WriteFile("SFX/fx1.ogg", EncodeOgg(Tone(11025, 2, 22050, 441, 10000), 2, 22050));
  auto sound = LoadSound("SFX/fx1.ogg");
  ASSERT_TRUE(sound);
  ASSERT_TRUE(WaitForSoundDevice());

  const uint64_t before = SoundMixer().Mixed();
  PlaySound(sound);  // a fresh channel at full volume: the decoded samples, unchanged
  ASSERT_TRUE(WaitForMixed(before, sound->Frames() + 4 * 1024));
  StopSoundOutput();

  const std::string written = ReadFile(dir.file("out.raw"));
  const std::string played(reinterpret_cast<const char*>(sound->samples.data()),
                           sound->samples.size() * sizeof(int16_t));
  ASSERT_GT(written.size(), played.size());
  const size_t at = written.find(played);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(at % 4, 0u);  // on a frame boundary
  // Silence before it, once.
  EXPECT_EQ(written.substr(0, at), std::string(at, '\0'));
  EXPECT_EQ(written.find(played, at + 1), std::string::npos);
}

TEST(SdlAudio, DeviceThatFailsToOpenGivesSilenceAndEverythingWorks) {
  TempDir dir;
  UseDiskDriver(dir.file("no-such-folder/out.raw"));  // the driver starts; the device cannot
  InstallSdlBackend();
  StopSoundOutput();
  WriteFile("SFX/music.ogg", EncodeOgg(Tone(4410, 1, 44100, 441, 8000), 1, 44100));
  auto music = LoadSound("SFX/music.ogg", SOUNDLOOP);
  ASSERT_TRUE(music);
  EXPECT_FALSE(WaitForSoundDevice());
  auto channel = AllocChannel();
  SetChannelVolume(channel, 0.3f);
  EXPECT_EQ(PlaySound(music, channel), channel);
  EXPECT_TRUE(PlaySound(music));
  StopSoundOutput();
}

}  // namespace
