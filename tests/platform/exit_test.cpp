// exit_test.cpp -- every way out of the game closes the open display: main returning, End,
// RuntimeError, and the signals that end the game, also in the middle of a long load; SIGPIPE
// ends nothing. Each case runs the application stub in a child process on a headless backend
// that says on standard error when its display closes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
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
  static void Say(const char* what) {
    // Never lost to the silence while the sound output's opening thread tries the drivers.
    std::lock_guard<std::mutex> hold(StderrLock());
    std::fprintf(stderr, "%s\n", what);
    std::fflush(stderr);
  }
};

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
  TakeSignal();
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

TEST_F(Exit, ASecondSignalEndsTheProcessAtOnce) {
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                raise(SIGTERM);
                raise(SIGINT);
                ClosingBackend::Say("went on");
                return 0;
              }),
              testing::ExitedWithCode(128 + SIGINT), "^$");
}

TEST_F(Exit, OnceTheMainThreadMayTakeNoSignalTheFirstEndsTheProcessAtOnce) {
  // As when the display has gone: nothing that could touch it runs, the display's close included.
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                EndAtOnceOnSignal();
                raise(SIGHUP);
                ClosingBackend::Say("went on");
                return 0;
              }),
              testing::ExitedWithCode(128 + SIGHUP), "^$");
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
