// worker_test.cpp -- work the platform hands to threads of its own: where no thread can be made,
// the picture loads, the sound batch and the sound output's opening are done on the caller and
// still give their results; and a main thread that waits takes an exit signal the normal way even
// while the work cannot give up, and lets the backend notice a display that has gone.
#include "platform/worker.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/image/image.h"
#include "platform/image/pictureload.h"
#include "platform/loaderror.h"
#include "platform/signals.h"
#include "platform/sound/sound.h"
#include "platform/sound/soundbatch.h"
#include "tests/support/png_fixture.h"
#include "tests/support/rungame.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav_fixture.h"

namespace {

// Says on standard error when its display closes, and when the wait asks it to watch the display.
class WatchedBackend : public HeadlessBackend {
 public:
  WatchedBackend() { audio_device = true; }
  void CloseDisplay() override {
    if (display_open) Say("display closed");
    HeadlessBackend::CloseDisplay();
  }
  void WatchDisplay() override {
    if (!gone) return;
    Say("display gone");
    _exit(42);
  }
  // Written as the game writes its lines: never lost to the silence around the audio drivers.
  static void Say(const char* what) { WriteError(std::string(what) + "\n"); }
  static bool gone;
};
bool WatchedBackend::gone = false;

void RunGame(int (*gamemain)()) {
  RunGameOn<WatchedBackend>(gamemain);
}

// Work that never ends by itself: a read of a pipe nobody writes.
void Stuck() {
  static int ends[2] = {-1, -1};
  if (ends[0] < 0 && pipe(ends) != 0) std::_Exit(98);
  char byte;
  while (read(ends[0], &byte, 1) != 0) {
  }
}

void Check(bool ok, const char* what) {
  if (ok) return;
  WatchedBackend::Say(what);
  std::_Exit(1);
}

std::string picture, sound, long_sound;

// For a death test's child: from here on no thread can be made (as root, the child first becomes
// nobody, whom the limit binds), until ThreadsAgain.
rlimit threads{};
void NoMoreThreads() {
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(91);
  if (getrlimit(RLIMIT_NPROC, &threads) != 0) std::_Exit(92);
  rlimit none = threads;
  none.rlim_cur = 0;
  if (setrlimit(RLIMIT_NPROC, &none) != 0) std::_Exit(92);
  pthread_t thread;
  auto nothing = [](void*) -> void* { return nullptr; };
  if (pthread_create(&thread, nullptr, nothing, nullptr) == 0) std::_Exit(93);
}

// The limit lifted, for a leak checker's thread at the exit of a sanitized build.
void ThreadsAgain() {
  setrlimit(RLIMIT_NPROC, &threads);
}

class WorkerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Readable by nobody.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    picture = dir.file("sheet.png");
    WriteFile(picture, RGBPNG(128, 64, std::vector<uint8_t>(128 * 64 * 3, 90)));
    sound = dir.file("beep.wav");
    WriteFile(sound, WAVFile(std::vector<int16_t>(4410, 1000), 1, 44100));
    // 25 minutes of stereo silence: a load of a good while.
    long_sound = dir.file("long.wav");
    ASSERT_TRUE(WriteSilentWAV(long_sound, 2, 44100, 25 * 60));
  }
  TempDir dir{false};
};

TEST_F(WorkerTest, WhereNoThreadCanBeMadeTheLoadsAndTheSoundOutputAreDoneOnTheCaller) {
  EXPECT_EXIT(RunGame([]() -> int {
                NoMoreThreads();
                OpenDisplay();
                SetLoadError("untouched");
                std::string why;
                PictureLoad whole(picture, AUTOIMAGEFLAGS);
                PictureLoad cells(picture, 64, 64, 0, 2, MASKEDIMAGE);
                PictureLoad nosdl(picture, AUTOIMAGEFLAGS, PictureLoad::NoSdl{});
                PictureLoad missing(picture + ".none", AUTOIMAGEFLAGS);
                auto image = whole.Take(why);
                Check(image && ImageWidth(image) == 128, "no whole picture");
                image = cells.Take(why);
                Check(image && image->pixmaps.size() == 2, "no cells");
                image = nosdl.Take(why);
                Check(image && ImageWidth(image) == 128, "no picture read without SDL");
                Check(!missing.Take(why) && why == "file is missing", "a missing picture found");

                SoundBatch batch({SoundFile{sound, 0, nullptr, ""},
                                  SoundFile{sound + ".none", 0, nullptr, ""},
                                  SoundFile{sound, SOUNDLOOP, nullptr, ""}});
                std::vector<SoundFile>& files = batch.Finish();
                Check(files[0].sound && files[2].sound && files[2].sound->loop, "no sounds");
                Check(!files[1].sound && files[1].why == "file is missing",
                      "a missing sound found");
                Check(WaitForSoundDevice(), "no sound device");
                Check(LoadError() == "untouched", "the caller's LoadError changed");
                ThreadsAgain();
                WatchedBackend::Say("loaded");
                return 0;
              }),
              testing::ExitedWithCode(0), "^loaded\ndisplay closed\n$");
}

TEST_F(WorkerTest, AWaitingMainThreadTakesASignalTheNormalWayWhileTheWorkGoesOn) {
  struct Case {
    const char* what;
    int (*game)();
  } cases[] = {
      {"work that never gives up",
       []() -> int {
         OpenDisplay();
         Worker stuck(Stuck);
         raise(SIGTERM);
         stuck.Wait();
         WatchedBackend::Say("not taken");
         return 0;
       }},
      {"a sound batch whose load is in a long step",
       []() -> int {
         OpenDisplay();
         SoundBatch batch({SoundFile{long_sound, 0, nullptr, ""}});
         raise(SIGTERM);
         batch.Finish();
         WatchedBackend::Say("not taken");
         return 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken by the wait, so the exit steps run and the display closes.
    EXPECT_EXIT(RunGame(c.game), testing::ExitedWithCode(128 + SIGTERM), "^display closed\n$");
  }
}

// The batch a backend's display close waits for, and what its load gave.
std::unique_ptr<SoundBatch> closing_batch;

class BatchWaitingBackend : public WatchedBackend {
 public:
  void CloseDisplay() override {
    if (closing_batch) {
      const SoundFile& file = closing_batch->Finish()[0];
      Say(file.sound ? "loaded" : file.why.c_str());
    }
    WatchedBackend::CloseDisplay();
  }
};

TEST_F(WorkerTest, LoadsStillGoingAsTheGameEndsGiveUp) {
  // The way out begins as the game ends, before its first step: a load still going gives up at
  // its next step. One that went on would end only once it had read and decoded it all.
  EXPECT_EXIT(RunGameOn<BatchWaitingBackend>([]() -> int {
                OpenDisplay();
                closing_batch = std::make_unique<SoundBatch>(
                    std::vector<SoundFile>{SoundFile{long_sound, 0, nullptr, ""}});
                End();
              }),
              testing::ExitedWithCode(0), "^interrupted\ndisplay closed\n$");
}

TEST_F(WorkerTest, AWayOutLooksAtTheDisplayBeforeItClosesIt) {
  // A display gone with the signal (a logout's HUP) ends the process as a lost display, unclosed.
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                WatchedBackend::gone = true;
                raise(SIGHUP);
                Flip(1);
                return 0;
              }),
              testing::ExitedWithCode(42), "^display gone\n$");
}

TEST_F(WorkerTest, AWaitingMainThreadLetsTheBackendNoticeADisplayThatHasGone) {
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                alarm(10);  // a wait that never looks ends here
                WatchedBackend::gone = true;
                Worker stuck(Stuck);
                stuck.Wait();
                return 0;
              }),
              testing::ExitedWithCode(42), "^display gone\n$");
}

}  // namespace
