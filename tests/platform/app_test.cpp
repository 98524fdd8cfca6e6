// app_test.cpp -- the application stub and the two ways out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/app.h"

namespace {

std::string seen_cwd;
int calls = 0;

int RecordingMain() {
  char cwd[PATH_MAX];
  seen_cwd = getcwd(cwd, sizeof cwd) ? cwd : "";
  calls++;
  return 7;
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

}  // namespace

TEST(Application, RunsTheGameOnceInTheExecutablesFolder) {
  char before[PATH_MAX];
  ASSERT_TRUE(getcwd(before, sizeof before));
  ASSERT_EQ(chdir("/"), 0);
  char arg0[] = "whatever";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(RunApplication(1, argv, RecordingMain), 0);
  EXPECT_EQ(calls, 1);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
  EXPECT_EQ(seen_cwd, exe);
  ASSERT_EQ(chdir(before), 0);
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
        std::atexit(TakesStderrOnAnotherThread);
        RuntimeError("Graphics/intro.png: file is missing\n");
      },
      testing::ExitedWithCode(255), "^Graphics/intro.png: file is missing\n$");
}
