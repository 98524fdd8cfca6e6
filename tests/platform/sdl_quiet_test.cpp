// sdl_quiet_test.cpp -- standard error silenced on another thread (as while the audio device
// opens) never swallows the game's one line of a fatal error.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/app.h"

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

}  // namespace
