// sdl_quiet_test.cpp -- standard error silenced on another thread (as while the audio device
// opens) never swallows the game's one line of a fatal error, nor, silenced on any thread, the
// last line of a lost or refusing display's handler.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/app.h"
#include "platform/backend.h"

namespace {

// Silences standard error on a thread of its own, which holds it silenced for ms milliseconds
// (for good when ms is negative); returns once it is silenced.
void SilenceOnAnotherThread(int ms) {
  std::promise<void> silent;
  std::future<void> silenced = silent.get_future();
  std::thread([ms, silent = std::move(silent)]() mutable {
    QuietStderr quiet;
    silent.set_value();
    if (ms < 0) {
      for (;;) pause();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }).detach();
  silenced.wait();
}

TEST(QuietStderr, AFatalErrorWaitsForTheSilenceToEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SilenceOnAnotherThread(100);
        RuntimeError("heard all the same\n");
      },
      testing::ExitedWithCode(255), "^heard all the same\n$");
}

// For a death test's child: the last line written while standard error is silenced, by this
// thread or by one that holds it silenced for good; the process then ends as the handlers end it.
[[noreturn]] void LastLineWhileSilenced(bool here) {
  alarm(10);
  std::unique_ptr<QuietStderr> mine;
  if (here) {
    mine = std::make_unique<QuietStderr>();
  } else {
    SilenceOnAnotherThread(-1);
  }
  const char line[] = "Lost the connection to the X display :9\n";
  WriteLastLine(line, sizeof line - 1);
  _exit(255);
}

TEST(QuietStderr, TheLastLineOfTheProcessIsHeardWhoeverSilencedStandardError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool here : {true, false}) {
    SCOPED_TRACE(here ? "silenced by the writing thread" : "silenced by another, for good");
    EXPECT_EXIT(LastLineWhileSilenced(here), testing::ExitedWithCode(255),
                "^Lost the connection to the X display :9\n$");
  }
}

}  // namespace
