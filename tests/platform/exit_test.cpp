// exit_test.cpp -- every way out of the game closes the open display: main returning, End,
// RuntimeError, memory that runs out, and the signals that end the game, also in the middle of a
// long load; the exit steps run in their order whatever the services' order, and none of them
// holds the way out for good (a sound device that answers late or never); a signal again is the
// same request; SIGPIPE ends nothing. Each case runs the application stub in a child process on
// a headless backend that says on standard error what it closes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/files/bank.h"
#include "platform/files/bytesource.h"
#include "platform/headless/headless.h"
#include "platform/image/pictureload.h"
#include "platform/loaderror.h"
#include "platform/signals.h"
#include "platform/sound/sound.h"
#include "platform/sound/soundbatch.h"
#include "platform/sound/sounddecode.h"
#include "platform/system.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/rungame.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav_fixture.h"

namespace {

class ClosingBackend : public HeadlessBackend {
 public:
  void CloseDisplay() override {
    if (display_open) Say("display closed");
    HeadlessBackend::CloseDisplay();
  }
  // Written as the game writes its lines: never lost to the silence around the audio drivers.
  static void Say(const char* what) { WriteError(std::string(what) + "\n"); }
};

// Says every exit step it is asked for; its audio device answers after opening_ms (never when
// negative), and calls back on_close as the display closes.
class SteppingBackend : public ClosingBackend {
 public:
  SteppingBackend() { audio_device = true; }
  bool OpenAudio(AudioSource* source) override {
    if (opening_ms < 0) {
      for (;;) pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(opening_ms));
    Say("audio opened");
    return HeadlessBackend::OpenAudio(source);
  }
  void CloseAudio() override {
    if (audio) Say("audio closed");
    HeadlessBackend::CloseAudio();
  }
  void CloseDisplay() override {
    if (display_open && on_close) on_close();
    ClosingBackend::CloseDisplay();
  }
  void Shutdown() override { Say("shut down"); }
  static int opening_ms;
  static void (*on_close)();
};
int SteppingBackend::opening_ms = 0;
void (*SteppingBackend::on_close)() = nullptr;

std::string long_sound;    // a sound whose loading takes a good while
std::string long_header;   // an Ogg Vorbis file of 64 MiB of comments and a damaged setup header
std::string decoded_file;  // the file DecodeOnAWorker decodes
bool signal_first;         // whether the signal comes before the load rather than during it
long long signal_after;    // when not 0: the load's own reading raises the signal past this byte

// Runs gamemain through the application stub on the closing backend.
void RunGame(int (*gamemain)()) {
  RunGameOn<ClosingBackend>(gamemain);
}

long ResidentPages() {
  long size = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident;
}

// Sends the signal once the process holds 32 MiB more than when it began: a load is under way.
void SignalWhenLoading(int sig) {
  const long before = ResidentPages(), pages = (32 << 20) / sysconf(_SC_PAGESIZE);
  std::thread([=] {
    while (ResidentPages() < before + pages)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    kill(getpid(), sig);
  }).detach();
}

// Bytes in memory that raise SIGTERM once more than after of them have been handed over to the
// decoder: a signal at a set point of a load that holds little memory.
class SignalingSource : public ByteSource {
 public:
  SignalingSource(const uint8_t* bytes, long long size, long long after)
      : ByteSource(size), bytes_(bytes), after_(after) {}

 protected:
  bool Fetch(long long offset, uint8_t* to, size_t n, std::string&) override {
    std::memcpy(to, bytes_ + offset, n);
    handed_ += static_cast<long long>(n);
    if (handed_ > after_ && !raised_) raised_ = raise(SIGTERM) == 0;
    return true;
  }

 private:
  const uint8_t* bytes_;
  long long after_, handed_ = 0;
  bool raised_ = false;
};

// A child's game: a worker decodes decoded_file, a signal arriving before the decode or while it
// loads, and says why the decode failed; the main thread waits for it, then takes the signal.
int DecodeOnAWorker() {
  OpenDisplay();
  std::thread worker([] {
    std::shared_ptr<TBank> bank = LoadBank(decoded_file);
    if (signal_first)
      raise(SIGTERM);
    else if (signal_after == 0)
      SignalWhenLoading(SIGTERM);
    DecodedSound sound;
    std::string why;
    SignalingSource source(bank->Data(), bank->Size(), signal_after ? signal_after : LLONG_MAX);
    const bool decoded = signal_after ? DecodeSound(source, sound, why)
                                      : DecodeSound(bank->Data(), size_t(bank->Size()), sound, why);
    if (!decoded) ClosingBackend::Say(why.c_str());
  });
  worker.join();
  ExitIfSignalled();
  ClosingBackend::Say("not taken");
  return 0;
}

class Exit : public testing::Test {
 protected:
  void SetUp() override {
    // 25 minutes of stereo silence: a load of a good while.
    long_sound = dir.file("long.wav");
    ASSERT_TRUE(WriteSilentWAV(long_sound, 2, 44100, 25 * 60));
  }
  TempDir dir{false};
};

TEST_F(Exit, EveryNormalWayOutClosesTheDisplay) {
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                return 0;
              }),
              testing::ExitedWithCode(0), "^display closed\n$");
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                End();
              }),
              testing::ExitedWithCode(0), "^display closed\n$");
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                RuntimeError("Couldn't write the map!\n");
              }),
              testing::ExitedWithCode(255), "^Couldn't write the map!\ndisplay closed\n$");
}

TEST_F(Exit, EachSignalEndsTheGameWith128PlusItAndTheDisplayClosed) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    static int sent;
    sent = sig;
    // Noted by the handler, taken at the next frame.
    EXPECT_EXIT(RunGame([]() -> int {
                  OpenDisplay();
                  raise(sent);
                  ClosingBackend::Say("noted");
                  Flip(1);
                  ClosingBackend::Say("not taken");
                  return 0;
                }),
                testing::ExitedWithCode(128 + sig), "^noted\ndisplay closed\n$");
    // In the middle of a long load: the load goes no further.
    EXPECT_EXIT(RunGame([]() -> int {
                  OpenDisplay();
                  SignalWhenLoading(sent);
                  LoadSound(long_sound);
                  ClosingBackend::Say("loaded");
                  return 0;
                }),
                testing::ExitedWithCode(128 + sig), "^display closed\n$");
  }
}

TEST_F(Exit, AnotherThreadsLoadGivesUpAndTheWaitingMainThreadEnds) {
  decoded_file = long_sound;
  signal_first = true;
  EXPECT_EXIT(RunGame(DecodeOnAWorker), testing::ExitedWithCode(128 + SIGTERM),
              "^interrupted\ndisplay closed\n$");
}

TEST_F(Exit, ASignalStopsTheOpeningOfAVorbisStreamWhereverItIs) {
  // Only a load that gives up says "interrupted": one that reads on loads, and says nothing.
  long_header = dir.file("header.ogg");
  const long long comment = 3 << 19;  // 1.5 MiB, within what a packet may hold
  WriteFile(long_header,
            OggWithHeaders(EncodeOgg(Tone(4410, 1, 44100, 441, 8000), 1, 44100),
                           CommentHeader("us", {"JUNK=" + std::string(size_t(comment), 'x')})));
  decoded_file = long_header;
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "a signal before the load" : "a signal while the header is read");
    signal_first = first;
    // Past the first walk through the pages, half-way through the comment header's pages as
    // libvorbisfile reads them.
    signal_after = first ? 0 : static_cast<long long>(ReadFile(long_header).size()) + comment / 2;
    EXPECT_EXIT(RunGame(DecodeOnAWorker), testing::ExitedWithCode(128 + SIGTERM),
                "^interrupted\ndisplay closed\n$");
  }
}

TEST_F(Exit, ASignalWhileTheMainThreadWaitsForBackgroundLoadsEndsTheGame) {
  // The workers give up within milliseconds; the wait takes the signal, not their reasons.
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                SoundBatch batch({SoundFile{long_sound, 0, nullptr, ""}});
                SignalWhenLoading(SIGTERM);
                batch.Finish();
                ClosingBackend::Say("finished");
                return 0;
              }),
              testing::ExitedWithCode(128 + SIGTERM), "^display closed\n$");
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                raise(SIGHUP);
                PictureLoad load(long_sound, 0);
                std::string why;
                load.Take(why);
                ClosingBackend::Say(why.c_str());
                return 0;
              }),
              testing::ExitedWithCode(128 + SIGHUP), "^display closed\n$");
}

TEST_F(Exit, TheStepsRunInTheirOrderWhateverOrderTheServicesStartedIn) {
  // The device answers after the way out began: its opening is waited for, then closed.
  SteppingBackend::opening_ms = 200;
  struct Case {
    const char* what;
    int (*game)();
  } cases[] = {
      {"the display first, then the sound output (the first frame starts it)",
       []() -> int {
         OpenDisplay();
         Flip(1);
         End();
       }},
      {"the sound output first",
       []() -> int {
         StartSoundOutput();
         OpenDisplay();
         return 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(RunGameOn<SteppingBackend>(c.game), testing::ExitedWithCode(0),
                "^display closed\naudio opened\naudio closed\nshut down\n$");
  }
}

TEST_F(Exit, ASoundDeviceSlowerThanTheDeadlineLeavesTheDisplayClosed) {
  // The way out ends at its deadline, long before the device answers: the display closed first.
  SteppingBackend::opening_ms = 2000;
  EXPECT_EXIT(RunGameOn<SteppingBackend>(
                  []() -> int {
                    OpenDisplay();
                    Flip(1);
                    raise(SIGTERM);
                    Flip(1);
                    return 0;
                  },
                  Deadline::Runs),
              testing::ExitedWithCode(128 + SIGTERM), "^display closed\n$");
}

TEST_F(Exit, ASoundDeviceThatNeverAnswersHoldsNoWayOutForGood) {
  // Its opening thread silences standard error all along, as a driver search stuck in a sound
  // server that never answers does: the game's line is heard all the same.
  SteppingBackend::opening_ms = -1;
  struct Case {
    const char* what;
    int (*game)();
    int status;
    const char* said;
  } cases[] = {
      {"main returning",
       []() -> int {
         OpenDisplay();
         Flip(1);
         return 0;
       },
       0, "^display closed\n$"},
      {"a file that cannot be loaded",
       []() -> int {
         OpenDisplay();
         Flip(1);
         LoadFailed("graphics/tileset2.png", "damaged PNG picture");
       },
       255, "^graphics/tileset2.png: damaged PNG picture\ndisplay closed\n$"},
      {"memory that runs out just after the sound output starts",
       []() -> int {
         OpenDisplay();
         Flip(1);
         throw std::bad_alloc();
       },
       255, "^tiltball: out of memory\ndisplay closed\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          alarm(10);  // a way out held for good ends here, killed by the alarm
          RunGameOn<SteppingBackend>(c.game, Deadline::Runs);
        },
        testing::ExitedWithCode(c.status), c.said);
  }
}

TEST_F(Exit, MemoryThatRunsOutAsTheSoundOutputStartsEndsWithOneLine) {
  // The sound output's opening thread silencing standard error as the main thread's terminate
  // writes its line.
  for (int run = 0; run < 5; run++) {
    SCOPED_TRACE(run);
    EXPECT_EXIT(
        {
          alarm(10);
          RunGameOn<ClosingBackend>(
              []() -> int {
                OpenDisplay();
                StartSoundOutput();
                throw std::bad_alloc();
              },
              Deadline::Runs);
        },
        testing::ExitedWithCode(255), "^tiltball: out of memory\ndisplay closed\n$");
  }
}

TEST_F(Exit, MemoryThatRunsOutWhileASaveHoldsTheEndOffEndsTheGame) {
  // As while a save makes its temporary file: the hold is over once the way out begins.
  EXPECT_EXIT(
      {
        alarm(10);
        RunGame([]() -> int {
          OpenDisplay();
          DeferEndAtOnce();
          throw std::bad_alloc();
        });
      },
      testing::ExitedWithCode(255), "^tiltball: out of memory\ndisplay closed\n$");
}

TEST_F(Exit, ASignalAgainOrAnotherIsTheSameRequest) {
  // As `timeout` sends it, to the game and then to its process group; or in the middle of the
  // exit steps, which go on to their end. The first signal gives the status.
  SteppingBackend::opening_ms = 0;
  struct Case {
    const char* what;
    int (*game)();
    void (*on_close)();
  } cases[] = {
      {"the same signal twice before it is taken",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         raise(SIGTERM);
         Flip(1);
         return 0;
       },
       nullptr},
      {"another signal before it is taken",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         raise(SIGINT);
         Flip(1);
         return 0;
       },
       nullptr},
      {"signals while the display closes",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         Flip(1);
         return 0;
       },
       [] {
         raise(SIGTERM);
         raise(SIGHUP);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SteppingBackend::on_close = c.on_close;
    EXPECT_EXIT(RunGameOn<SteppingBackend>(c.game), testing::ExitedWithCode(128 + SIGTERM),
                "^display closed\nshut down\n$");
  }
  SteppingBackend::on_close = nullptr;
}

TEST_F(Exit, AClosedPipeEndsNothingAndItsLinesAreDropped) {
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                int ends[2];
                if (pipe(ends) != 0) std::_Exit(98);
                close(ends[0]);
                dup2(ends[1], STDOUT_FILENO);
                for (int i = 0; i < 3; i++) Print("Collided LEFT");
                ClosingBackend::Say("played on");
                return 0;
              }),
              testing::ExitedWithCode(0), "^played on\ndisplay closed\n$");
  // A pipe nobody reads fills up; the lines it cannot take are dropped rather than waited for.
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                alarm(30);
                int ends[2];
                if (pipe(ends) != 0) std::_Exit(98);
                dup2(ends[1], STDOUT_FILENO);
                for (int i = 0; i < 20000; i++) Print("Collided RIGHT");
                ClosingBackend::Say("played on");
                return 0;
              }),
              testing::ExitedWithCode(0), "^played on\ndisplay closed\n$");
}

}  // namespace
