// signals_test.cpp -- the deadline ends the process even where the main thread cannot take the
// signal or an exit step is stuck, is put off by no signal again, and waits only for a write that
// must end whole; an end at once keeps its status and runs no exit step; a write past the
// file-size limit fails rather than killing the process; and a line for a standard error that
// takes nothing leaves the game to the signal's normal way out, with the status of the way out
// that began first.
#include "platform/signals.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/app.h"
#include "platform/display.h"
#include "platform/files/bank.h"
#include "platform/headless/headless.h"
#include "platform/stderr.h"
#include "tests/support/fullstderr.h"
#include "tests/support/rungame.h"
#include "tests/support/tempdir.h"

namespace {

// Says when its display closes, on a descriptor of its own: the test may take standard error
// away from the game.
int say_fd = STDERR_FILENO;

// Its display's close blocks for good when stuck is set, as on a display server that never
// answers.
class SayingBackend : public HeadlessBackend {
 public:
  void CloseDisplay() override;
  static bool stuck;
};
bool SayingBackend::stuck = false;

// Most of these children test the deadline: it runs unless held.
void RunGame(int (*gamemain)(), Deadline deadline = Deadline::Runs) {
  RunGameOn<SayingBackend>(gamemain, deadline);
}

// Blocks for good in a read of a pipe nobody writes, as a main thread in a call it cannot leave.
void BlockInARead() {
  int ends[2];
  if (pipe(ends) != 0) std::_Exit(98);
  char byte;
  while (read(ends[0], &byte, 1) != 0) {
  }
}

void SayingBackend::CloseDisplay() {
  if (stuck) BlockInARead();
  if (display_open && write(say_fd, "display closed\n", 15) != 15) std::_Exit(97);
  HeadlessBackend::CloseDisplay();
}

TEST(SignalDeadline, EndsAMainThreadThatCannotTakeTheSignalAndAnExitStepStuckInACall) {
  struct Case {
    const char* what;
    int (*game)();
    int status;
  } cases[] = {
      {"stuck in a call",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         BlockInARead();
         return 0;
       },
       128 + SIGTERM},
      // As a supervisor that repeats its TERM: the way out has begun, and its deadline holds.
      {"stuck in a call, the signal sent again and again",
       []() -> int {
         OpenDisplay();
         std::thread([] {
           for (;;) {
             kill(getpid(), SIGTERM);
             std::this_thread::sleep_for(std::chrono::milliseconds(DEADLINEMS / 2));
           }
         }).detach();
         BlockInARead();
         return 0;
       },
       128 + SIGTERM},
      {"an exit step stuck in a call (a display server that never answers)",
       []() -> int {
         OpenDisplay();
         SayingBackend::stuck = true;
         raise(SIGHUP);
         Flip(1);
         return 0;
       },
       128 + SIGHUP},
      {"main returning, an exit step stuck",
       []() -> int {
         OpenDisplay();
         SayingBackend::stuck = true;
         return 0;
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // At once, with nothing else run: what the exit steps need is held by the stuck thread.
    EXPECT_EXIT(
        {
          alarm(10);  // a process the deadline did not end ends here
          RunGame(c.game);
        },
        testing::ExitedWithCode(c.status), "^$");
  }
}

// Keeps the processor busy until ms have passed since the call.
void ComputeFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  volatile unsigned spin = 0;
  while (std::chrono::steady_clock::now() < until) spin = spin + 1;
}

void Say(const char* what) {
  const std::string line = std::string(what) + "\n";
  if (write(say_fd, line.data(), line.size()) != ssize_t(line.size())) std::_Exit(97);
}

TEST(SignalDeadline, HoldsForAMainThreadThatComputesButWaitsForAWriteThatMustEndWhole) {
  struct Case {
    const char* what;
    int (*game)();
    const char* said;
  } cases[] = {
      {"computing past the deadline to its next step",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         ComputeFor(DEADLINEMS + 400);
         Say("computed");
         ExitIfSignalled();
         return 0;
       },
       "^$"},
      {"a write that must not be cut short, past the deadline",
       []() -> int {
         OpenDisplay();
         raise(SIGTERM);
         DeferEndAtOnce();
         ComputeFor(DEADLINEMS + 400);
         Say("written");
         AllowEndAtOnce();
         Say("went on");
         return 0;
       },
       "^written\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(RunGame(c.game), testing::ExitedWithCode(128 + SIGTERM), c.said);
  }
}

TEST(EndAtOnce, KeepsTheStatusOfItsWayOutRemovesASavesFileAndRunsNoExitStep) {
  // As a lost display's handler ends the game: its line waits on a standard error that takes
  // nothing while a TERM comes; nothing that could touch the display runs, the display's close
  // included, and a save's temporary file goes.
  TempDir dir;
  static std::string temporary;
  temporary = dir.file("temporary");
  WriteFile(temporary, "half a level");
  EXPECT_EXIT(RunGame([]() -> int {
                OpenDisplay();
                alarm(10);
                RemoveIfEndedAtOnce(temporary.c_str());
                say_fd = dup(STDERR_FILENO);
                FillStandardError();
                std::thread([] {
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  kill(getpid(), SIGTERM);
                }).detach();
                const char line[] = "Lost the connection to the X display :9\n";
                EndWithLine(line, sizeof line - 1);
              }),
              testing::ExitedWithCode(255), "^$");
  EXPECT_FALSE(std::filesystem::exists(temporary));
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

// Sends SIGTERM once the main thread sleeps in a call (its state in /proc), as it first does
// where a line waits for a standard error that takes nothing.
void SignalOnceAsleep() {
  const std::string state = "/proc/self/task/" + std::to_string(gettid()) + "/stat";
  std::thread([state] {
    for (;;) {
      std::string line;
      std::getline(std::ifstream(state), line);
      const size_t name = line.rfind(')');  // "tid (name) S ..."
      if (name != std::string::npos && line.compare(name, 3, ") S") == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(getpid(), SIGTERM);
  }).detach();
}

TEST(StderrThatTakesNothing, ASignalWhileALineWaitsTakesTheNormalWayOut) {
  // A failed save's line, which waits a few seconds for a pipe that takes nothing, and the line
  // of an error that ends the game, which waits a fifth of a second. The first way out begun
  // gives the status: an error's own begins before its line waits.
  struct Case {
    const char* what;
    int (*game)();
    int status;
  } cases[] = {
      {"a failed save's line",
       []() -> int {
         OpenDisplay();
         FillStandardError();
         std::thread([] {
           std::this_thread::sleep_for(std::chrono::milliseconds(50));
           kill(getpid(), SIGTERM);
         }).detach();
         WriteError("Couldn't write the map!\n");
         Say("went on");
         return 0;
       },
       128 + SIGTERM},
      {"a fatal error's line, the signal first",
       []() -> int {
         OpenDisplay();
         FillStandardError();
         raise(SIGTERM);
         RuntimeError("Couldn't load the map!\n");
       },
       128 + SIGTERM},
      {"a fatal error's line, the signal while it waits",
       []() -> int {
         OpenDisplay();
         FillStandardError();
         SignalOnceAsleep();
         RuntimeError("Couldn't load the map!\n");
       },
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          alarm(10);
          say_fd = dup(STDERR_FILENO);
          RunGame(c.game, Deadline::Held);
        },
        testing::ExitedWithCode(c.status), "^display closed\n$");
  }
}

}  // namespace
