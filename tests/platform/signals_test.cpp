// signals_test.cpp -- the first exit signal ends the process even where the main thread cannot
// take it; a write past the file-size limit fails rather than killing the process; and a line for
// a standard error that takes nothing leaves the game to the signal's normal way out.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/files/bank.h"
#include "platform/headless/headless.h"
#include "tests/support/fullstderr.h"
#include "tests/support/rungame.h"
#include "tests/support/tempdir.h"

namespace {

// Says when its display closes, on a descriptor of its own: the test may take standard error
// away from the game.
int say_fd = STDERR_FILENO;

class SayingBackend : public HeadlessBackend {
 public:
  void CloseDisplay() override {
    if (display_open && write(say_fd, "display closed\n", 15) != 15) std::_Exit(97);
    HeadlessBackend::CloseDisplay();
  }
};

void RunGame(int (*gamemain)()) {
  RunGameOn<SayingBackend>(gamemain);
}

// Blocks for good in a read of a pipe nobody writes, as a main thread in a call it cannot leave.
void BlockInARead() {
  int ends[2];
  if (pipe(ends) != 0) std::_Exit(98);
  char byte;
  while (read(ends[0], &byte, 1) != 0) {
  }
}

TEST(SignalDeadline, TheFirstSignalEndsAMainThreadThatCannotTakeIt) {
  struct Case {
    const char* what;
    int sig;
    int (*game)();
  } cases[] = {
      {"stuck in a call", SIGTERM,
       []() -> int {
         OpenDisplay();
         alarm(10);  // a process the signal did not end ends here
         raise(SIGTERM);
         BlockInARead();
         return 0;
       }},
      {"stuck in an exit handler", SIGHUP,
       []() -> int {
         OpenDisplay();
         alarm(10);
         std::at_quick_exit([] {
           raise(SIGHUP);
           BlockInARead();
         });
         End();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At once, with nothing else run: what the exit handlers need is held by the stuck thread.
    EXPECT_EXIT(RunGame(c.game),
                testing::ExitedWithCode(128 + (c.game == cases[0].game ? SIGTERM : SIGHUP)), "^$");
  }
}

// Keeps the processor busy until ms have passed since the call.
void ComputeFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile unsigned spin = 0;
  while (std::chrono::steady_clock::now() < until) spin = spin + 1;
}

TEST(SignalDeadline, IsPutOffOnceForAMainThreadThatComputesButHoldsOnceExitHasBegun) {
  struct Case {
    const char* what;
    int (*game)();
    const char* said;  // what the child's standard error holds
  } cases[] = {
      {"computing past the deadline to its next step: the normal way out",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         ComputeFor((DEADLINEMS + LATESTMS) / 2);
         TakeSignal();
         return 0;
       },
       "^display closed\n$"},
      {"computing for seconds: ended at the latest, before its next step",
       []() -> int {
         OpenDisplay();
         alarm(10);
         raise(SIGTERM);
         ComputeFor(3000);
         TakeSignal();
         return 0;
       },
       "^$"},
      {"an exit handler computing for seconds: ended at the deadline",
       []() -> int {
         // Runs after the display's own exit handler, registered later.
         std::at_quick_exit([] {
           ComputeFor(3000);
           if (write(say_fd, "computed\n", 9) != 9) std::_Exit(97);
         });
         OpenDisplay();
         raise(SIGTERM);
         TakeSignal();
         return 0;
       },
       "^display closed\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(RunGame(c.game), testing::ExitedWithCode(128 + SIGTERM), c.said);
  }
}

// For a death test's child: the signals handled as the game handles them, then writes past 1000
// bytes of a file over the limit; 0 when a save failed as a failed write does.
void SaveOverTheLimit() {
  HandleSignals();
  rlimit limit{};
  limit.rlim_cur = limit.rlim_max = 1000;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(98);
  std::exit(SaveBank(TBank::Create(4096), "level.map") == -1 ? 0 : 1);
}

TEST(FileSizeLimit, AWritePastItFailsAndTheSaveLeavesNothingBehind) {
  TempDir dir;
  WriteFile("level.map", "earlier");
  EXPECT_EXIT(SaveOverTheLimit(), testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(ReadFile("level.map"), "earlier");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(StderrThatTakesNothing, ASignalWhileALineWaitsTakesTheNormalWayOut) {
  // Standard error held by another thread for good, as the sound output's opening thread holds it
  // silenced while a slow audio driver search goes on.
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                alarm(10);
                std::thread([] {
                  StderrLock().lock();
                  for (;;) pause();
                }).detach();
                while (StderrLock().try_lock()) StderrLock().unlock();
                raise(SIGTERM);
                RuntimeError("Couldn't load the map!\n");
              }),
              testing::ExitedWithCode(128 + SIGTERM), "^display closed\n$");
  // A pipe that takes nothing.
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                alarm(10);
                say_fd = dup(STDERR_FILENO);
                if (say_fd < 0) std::_Exit(98);
                FillStandardError();
                raise(SIGTERM);
                RuntimeError("Couldn't load the map!\n");
              }),
              testing::ExitedWithCode(128 + SIGTERM), "^display closed\n$");
}

}  // namespace
