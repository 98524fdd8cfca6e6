// sound_output_test.cpp -- the sound output starts with the first load, on the backend's device
// or, when none opens, in silence under which every sound call still succeeds.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "platform/sound/soundbatch.h"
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
  EXPECT_TRUE(WaitForSoundDevice());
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
  auto music = LoadSound("SFX/music.ogg", SOUNDLOOP);
  ASSERT_TRUE(music);
  EXPECT_FALSE(WaitForSoundDevice());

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

// A headless backend whose audio device answers only when the test lets it.
class SlowAudioBackend : public HeadlessBackend {
 public:
  bool OpenAudio(AudioSource* source) override {
    std::unique_lock<std::mutex> hold(lock);
    asked = true;
    changed.notify_all();
    changed.wait(hold, [this] { return answer; });
    return HeadlessBackend::OpenAudio(source);
  }
  void Answer(bool device) {
    std::lock_guard<std::mutex> hold(lock);
    audio_device = device;
    answer = true;
    changed.notify_all();
  }
  bool Asked() {
    std::lock_guard<std::mutex> hold(lock);
    return asked;
  }
  void AwaitAsked() {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [this] { return asked; });
  }

 private:
  std::mutex lock;
  std::condition_variable changed;
  bool asked = false;
  bool answer = false;
};

SlowAudioBackend& InstallSlowAudio() {
  auto backend = std::make_unique<SlowAudioBackend>();
  SlowAudioBackend& ref = *backend;
  InstallBackend(std::move(backend));
  return ref;
}

TEST(SoundOutput, TheFirstFramePresentedStartsItWithoutWaitingForTheDevice) {
  SlowAudioBackend& backend = InstallSlowAudio();
  // The device is not asked for while the first frame is made, only once it is up; the game
  // then goes on while the device has not answered.
  ASSERT_TRUE(Graphics(1024, 768, 32, 60));
  Cls();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(backend.Asked());
  Flip(1);
  backend.AwaitAsked();
  auto sound = CreateSound({1000, 2000, 3000}, 1, 44100);
  auto channel = AllocChannel();
  SetChannelVolume(channel, 0.5f);
  PlaySound(sound, channel);
  EXPECT_EQ(backend.sounds.size(), 1u);

  // Once it answers, what was asked meanwhile is heard from its start.
  backend.Answer(true);
  EXPECT_TRUE(WaitForSoundDevice());
  EXPECT_EQ(backend.audio, &SoundMixer());
  std::vector<int16_t> out(8, 1);
  SoundMixer().Mix(out.data(), 4);
  EXPECT_EQ(out, (std::vector<int16_t>{500, 500, 1000, 1000, 1500, 1500, 0, 0}));
  EndGraphics();
  StopSoundOutput();
}

TEST(SoundOutput, WhatWasAskedWhileTheDeviceWasOpeningGoesNowhereUnderSilence) {
  SlowAudioBackend& backend = InstallSlowAudio();
  StartSoundOutput();
  backend.AwaitAsked();
  PlaySound(CreateSound({9000, 9000}, 1, 44100), AllocChannel());
  backend.Answer(false);
  EXPECT_FALSE(WaitForSoundDevice());
  PlaySound(CreateSound({9000}, 1, 44100));  // under silence: dropped, and the earlier one too
  std::vector<int16_t> out(4, 1);
  SoundMixer().Mix(out.data(), 2);
  EXPECT_EQ(out, std::vector<int16_t>(4, 0));
  EXPECT_EQ(SoundMixer().Voices(), 0);
  StopSoundOutput();
}

TEST(SoundOutput, ABatchLoadsEveryFileAndKeepsTheirOrder) {
  TempDir dir;
  InstallHeadless();
  std::vector<SoundFile> files(6);
  for (size_t n = 0; n < files.size(); n++) {
    files[n].path = "s" + std::to_string(n) + ".ogg";
    if (n != 3)
      WriteFile(files[n].path, EncodeOgg(Tone(int(100 * (n + 1)), 1, 44100, 441, 8000), 1, 44100));
  }
  files[5].flags = SOUNDLOOP;
  SoundBatch batch(files);
  std::vector<SoundFile>& done = batch.Finish();
  ASSERT_EQ(done.size(), files.size());
  for (size_t n = 0; n < done.size(); n++) {
    SCOPED_TRACE(done[n].path);
    EXPECT_EQ(done[n].path, files[n].path);
    if (n == 3) {
      EXPECT_EQ(done[n].sound, nullptr);
      EXPECT_EQ(done[n].why, "file is missing");
    } else {
      ASSERT_TRUE(done[n].sound);
      EXPECT_EQ(done[n].sound->Frames(), 100 * (n + 1));
      EXPECT_EQ(done[n].sound->loop, n == 5);
      EXPECT_EQ(done[n].why, "");
    }
  }
  StopSoundOutput();
}

}  // namespace
