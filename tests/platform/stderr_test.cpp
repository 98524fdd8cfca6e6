// stderr_test.cpp -- standard error silenced on any thread (as while the audio drivers are
// tried, for as long as a driver search takes) swallows the drivers' noise but never the game's
// own lines, nor holds them up: a fatal error's, and the last line of a handler that ends the
// process at once; once the last silence ends, descriptor 2 is standard error again; and no
// program the game starts holds the copy that its lines go to.
#include "platform/stderr.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "platform/app.h"
#include "tests/support/fullstderr.h"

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

// What a driver writes: straight to descriptor 2.
void Noise(const char* text) {
  if (write(STDERR_FILENO, text, strlen(text)) < 0) std::_Exit(97);
}

TEST(QuietStderr, AFatalErrorIsHeardAtOnceWhileAnotherThreadHoldsItSilencedForGood) {
  EXPECT_EXIT(
      {
        alarm(10);  // a line that waits for the silence waits here for good
        SilenceOnAnotherThread(-1);
        Noise("noise\n");
        RuntimeError("heard all the same\n");
      },
      testing::ExitedWithCode(255), "^heard all the same\n$");
}

// For a death test's child: the last line written while standard error is silenced, by this
// thread or by one that holds it silenced for good, or once a silence has come and gone.
[[noreturn]] void LastLine(int silenced_by) {
  alarm(10);
  std::unique_ptr<QuietStderr> mine;
  if (silenced_by == 0) {
    mine = std::make_unique<QuietStderr>();
  } else if (silenced_by == 1) {
    SilenceOnAnotherThread(-1);
  } else {
    { QuietStderr over; }
    Noise("heard: ");
  }
  const char line[] = "Lost the connection to the X display :9\n";
  EndWithLine(line, sizeof line - 1);
}

TEST(QuietStderr, TheLastLineOfTheProcessIsHeardWhoeverSilencedStandardError) {
  struct Case {
    const char* what;
    const char* said;
  } cases[] = {
      {"silenced by the writing thread", "^Lost the connection to the X display :9\n$"},
      {"silenced by another, for good", "^Lost the connection to the X display :9\n$"},
      {"silenced and given back", "^heard: Lost the connection to the X display :9\n$"},
  };
  for (int c = 0; c < 3; c++) {
    SCOPED_TRACE(cases[c].what);
    EXPECT_EXIT(LastLine(c), testing::ExitedWithCode(255), cases[c].said);
  }
}

TEST(QuietStderr, DescriptorTwoIsStandardErrorAgainOnceTheLastSilenceEnds) {
  // Two threads' silences overlap: the first to end gives nothing back.
  EXPECT_EXIT(
      {
        auto first = std::make_unique<QuietStderr>();
        std::promise<void> ended;
        std::thread second([&first, &ended] {
          QuietStderr quiet;
          first.reset();
          Noise("still silenced\n");
          ended.get_future().wait();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Noise("silenced\n");
        ended.set_value();
        second.join();
        Noise("heard\n");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^heard\n$");
}

TEST(QuietStderr, ALineForAStandardErrorThatTakesNothingIsDroppedOnceItsWaitHasPassed) {
  EXPECT_EXIT(
      {
        alarm(10);  // a write that never gives up ends here, killed by the alarm
        FillStandardError();
        const char line[] = "Couldn't write the map!\n";
        std::_Exit(WriteStderr(line, sizeof line - 1, 50) ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// For a death test's child: standard error a pipe, as `tiltball 2>&1 | tee log` makes it, and
// the copy of it made by a silence (kept while a program starts, as a sound server started while
// the audio drivers are tried) or by a line; then a shell started as such a program is. 0 when it
// holds no descriptor onto the pipe but its standard streams: the pipe ends with the game.
[[noreturn]] void StartAProgram(bool silenced) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0 || dup2(ends[1], STDERR_FILENO) != STDERR_FILENO) std::_Exit(98);
  close(ends[1]);
  char pipe_name[64] = "";
  if (readlink("/proc/self/fd/2", pipe_name, sizeof pipe_name - 1) <= 0) std::_Exit(97);
  std::unique_ptr<QuietStderr> quiet;
  if (silenced)
    quiet = std::make_unique<QuietStderr>();
  else
    WriteStderr("a line\n", 7, 0);
  const pid_t program = fork();
  if (program == 0) {
    const char* const check =
        "for fd in /proc/$$/fd/*; do"
        "  case ${fd##*/} in 0|1|2) continue;; esac;"
        "  [ \"$(readlink \"$fd\")\" != \"$1\" ] || exit 1;"
        "done";
    execl("/bin/sh", "sh", "-c", check, "sh", pipe_name, static_cast<char*>(nullptr));
    _exit(96);
  }
  int status = 0;
  if (program < 0 || waitpid(program, &status, 0) != program) std::_Exit(95);
  std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 94);
}

TEST(QuietStderr, AProgramTheGameStartsHoldsNoCopyOfStandardError) {
  for (bool silenced : {true, false}) {
    SCOPED_TRACE(silenced ? "started while silenced" : "started once a line was written");
    EXPECT_EXIT(StartAProgram(silenced), testing::ExitedWithCode(0), "");
  }
}

}  // namespace
