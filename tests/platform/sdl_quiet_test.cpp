// sdl_quiet_test.cpp -- standard error silenced on another thread (as while the audio device
// opens) never swallows the game's one line of a fatal error, nor, silenced on any thread, the
// last line of a lost or refusing display's handler.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/app.h"
#include "platform/backend.h"

namespace {

TEST(QuietStderr, AFatalErrorWaitsForTheSilenceToEnd) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::mutex lock;
        std::condition_variable changed;
        bool silent = false;
        std::thread quiet([&] {
          QuietStderr quiet;
          {
            std::lock_guard<std::mutex> hold(lock);
            silent = true;
          }
          changed.notify_all();
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
        {
          std::unique_lock<std::mutex> hold(lock);
          changed.wait(hold, [&] { return silent; });
        }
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
    std::mutex lock;
    std::condition_variable changed;
    bool silent = false;
    std::thread([&] {
      QuietStderr quiet;
      {
        std::lock_guard<std::mutex> hold(lock);
        silent = true;
      }
      changed.notify_all();
      for (;;) pause();
    }).detach();
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return silent; });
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
