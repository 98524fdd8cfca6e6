// app_test.cpp -- the application stub, the standard streams, the ways out and the line of
// memory that runs out.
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
#include "tests/support/tempdir.h"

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

int (*game)();

// As the C entry runs it, where nothing catches what the game throws (a death test would).
[[noreturn]] void RunGameMain(int (*gamemain)()) noexcept {
  char arg0[] = "tiltball";
  char* argv[] = {arg0, nullptr};
  RunApplication(1, argv, gamemain);
}

// Memory that runs out where no load takes it: one line and 255, on the main thread (the display
// closed on the way) and on any other alike. Standard error is a file, compared byte for byte: a
// death test's pattern ends at a NUL byte.
TEST(ApplicationDeathTest, MemoryThatRunsOutOutsideALoadEndsTheGameWithOneLine) {
  TempDir dir;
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
    EXPECT_EXIT(
        {
          const int err = open("err", O_WRONLY | O_CREAT | O_TRUNC, 0600);
          if (err < 0 || dup2(err, STDERR_FILENO) != STDERR_FILENO) std::_Exit(98);
          RunGameMain(game);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadFile("err"), "tiltball: out of memory\n");
  }
}
