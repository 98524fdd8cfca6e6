// app_test.cpp -- the application stub, the two ways out, and a line for a standard error that
// takes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/app.h"
#include "tests/support/fullstderr.h"

namespace {

int calls = 0;

// Says where it runs, and how often it has.
int RecordingMain() {
  char cwd[PATH_MAX];
  std::fprintf(stderr, "call %d in %s\n", ++calls, getcwd(cwd, sizeof cwd) ? cwd : "");
  return 7;
}

[[noreturn]] void RunRecordingMain() {
  char arg0[] = "whatever";
  char* argv[] = {arg0, nullptr};
  RunApplication(1, argv, RecordingMain);
}

// An exit handler that, like the one joining the audio thread, waits for a thread that silences
// standard error: it must get the lock, not wait forever.
void TakesStderrOnAnotherThread() {
  bool taken = false;
  std::thread other([&taken] {
    taken = StderrLock().try_lock();
    if (taken) StderrLock().unlock();
  });
  other.join();
  if (!taken) std::_Exit(9);
}

// The standard streams as the child found them, and which of them it closed.
struct stat streams_before[3];
bool closed_stream[3];

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_rdev == b.st_rdev;
}

// The game's part, with the standard streams as the stub leaves them: each closed one is
// /dev/null and the others are as they were, so a file the game opens takes none of them.
// Exits 0 when they are.
int ChecksTheStandardStreams() {
  struct stat null;
  if (stat("/dev/null", &null) != 0) std::_Exit(10);
  for (int fd = 0; fd <= 2; fd++) {
    struct stat now;
    if (fstat(fd, &now) != 0) std::_Exit(11 + fd);
    if (!SameFile(now, closed_stream[fd] ? null : streams_before[fd])) std::_Exit(21 + fd);
  }
  const int file = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  std::_Exit(file > STDERR_FILENO ? 0 : 30 + file);
}

// For a death test's child: closes the streams given, then runs the stub.
void RunWithStreamsClosed(const std::vector<int>& closed) {
  for (int fd = 0; fd <= 2; fd++) {
    fstat(fd, &streams_before[fd]);
    closed_stream[fd] = false;
  }
  for (int fd : closed) {
    close(fd);
    closed_stream[fd] = true;
  }
  char arg0[] = "tiltball";
  char* argv[] = {arg0, nullptr};
  RunApplication(1, argv, ChecksTheStandardStreams);
}

}  // namespace

TEST(ApplicationDeathTest, ClosedStandardStreamsAreOpenedOntoDevNullBeforeTheGameRuns) {
  const std::vector<std::vector<int>> cases = {{2}, {0, 1}, {0, 1, 2}, {1}, {0, 2}};
  for (const std::vector<int>& closed : cases) {
    SCOPED_TRACE(testing::PrintToString(closed));
    EXPECT_EXIT(RunWithStreamsClosed(closed), testing::ExitedWithCode(0), "");
  }
}

TEST(ApplicationDeathTest, RunsTheGameOnceInTheExecutablesFolderAndEndsWithStatusZero) {
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EXIT(
      {
        if (chdir("/") != 0) std::_Exit(98);
        RunRecordingMain();
      },
      testing::ExitedWithCode(0), "^call 1 in " + exe + "\n$");
}

TEST(ApplicationDeathTest, EndExitsWithStatusZero) {
  EXPECT_EXIT(End(), testing::ExitedWithCode(0), "");
}

TEST(ApplicationDeathTest, RuntimeErrorWritesTheMessageAsGivenAndExits255) {
  EXPECT_EXIT(RuntimeError("Couldn't write the map!"), testing::ExitedWithCode(255),
              "^Couldn't write the map!$");
  EXPECT_EXIT(RuntimeError("two\nlines\n"), testing::ExitedWithCode(255), "^two\nlines\n$");
}

TEST(ApplicationDeathTest, RuntimeErrorLetsGoOfStandardErrorBeforeTheExitHandlersRun) {
  EXPECT_EXIT(
      {
        std::at_quick_exit(TakesStderrOnAnotherThread);
        RuntimeError("Graphics/intro.png: file is missing\n");
      },
      testing::ExitedWithCode(255), "^Graphics/intro.png: file is missing\n$");
}

TEST(ApplicationDeathTest, ALineForAStandardErrorThatTakesNothingIsDroppedOnceItsWaitHasPassed) {
  EXPECT_EXIT(
      {
        alarm(10);  // a write that never gives up ends here, killed by the alarm
        FillStandardError();
        const char line[] = "Couldn't write the map!\n";
        std::_Exit(WriteStderr(line, sizeof line - 1, 50) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

int (*game)();

// As the C entry runs it, where nothing catches what the game throws (a death test would).
[[noreturn]] void RunGameMain(int (*gamemain)()) noexcept {
  char arg0[] = "tiltball";
  char* argv[] = {arg0, nullptr};
  RunApplication(1, argv, gamemain);
}

// Memory that runs out where no load takes it: one line and 255, on the main thread (the display
// closed on the way) and on any other alike.
TEST(ApplicationDeathTest, MemoryThatRunsOutOutsideALoadEndsTheGameWithOneLine) {
  struct Case {
    const char* what;
    int (*game)();
  } cases[] = {
      {"on the main thread", []() -> int { throw std::bad_alloc(); }},
      {"on another thread",
       []() -> int {
         std::thread([] { throw std::bad_alloc(); }).join();
         return 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game = c.game;
    EXPECT_EXIT(RunGameMain(game), testing::ExitedWithCode(255), "^tiltball: out of memory\n$");
  }
}
