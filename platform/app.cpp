// app.cpp -- the application stub's work, the standard streams, End, RuntimeError and standard
// error's silence.
#include "platform/app.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <thread>

#include "platform/signals.h"

namespace {

// The folder holding the running executable.
std::string ExecutableFolder(const char* argv0) {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string exe = n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string(argv0);
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return exe.substr(0, slash);
}

// How long a line waits for a standard error that takes nothing (a pipe nobody reads, a terminal
// held with ^S) before it is dropped, and the step in which the wait looks for a signal.
constexpr int STDERRWAITMS = 5000;
constexpr int STDERRSTEPMS = 5;

// The last line of the process waits this many steps for StderrLock, and this long for room.
constexpr int LASTLOCKTRIES = 50;
constexpr int LASTLINEMS = 500;

// Writes to fd as WriteStderr writes to standard error.
bool WriteWaiting(int fd, const char* at, size_t left, int waitms) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitms);
  bool waiting = false;
  while (left > 0) {
    // A signal is only let in while the line waits: one that can be written is.
    if (waiting && OnMainThread() && PendingSignal() != 0) return false;
    pollfd room{fd, POLLOUT, 0};
    const int ready = poll(&room, 1, waiting ? STDERRSTEPMS : 0);
    if (ready < 0 && errno != EINTR) return true;
    waiting = ready <= 0;
    if (waiting) {
      if (std::chrono::steady_clock::now() >= give_up) return true;
      continue;
    }
    if ((room.revents & POLLOUT) == 0) return true;  // closed or failing: the line is dropped
    // No more than a pipe takes whole once it shows room, so that the write does not block.
    const ssize_t n = write(fd, at, std::min(left, size_t(PIPE_BUF)));
    if (n < 0 && errno != EINTR && errno != EAGAIN) return true;
    if (n > 0) {
      at += n;
      left -= size_t(n);
    }
  }
  return true;
}

// While standard error is silenced (QuietStderr): the thread that silenced it, and the real
// standard error's descriptor; 0 and -1 otherwise.
std::atomic<pid_t> quiet_owner{0};
std::atomic<int> quiet_fd{-1};

// The runtime's own handler, for every other exception no one caught.
std::terminate_handler runtime_terminate = nullptr;

// Memory that ran out where no load took it as its failure: one line, and the way out.
[[noreturn]] void OnTerminate() {
  bool memory = false;
  if (std::exception_ptr thrown = std::current_exception()) {
    try {
      std::rethrow_exception(thrown);
    } catch (const std::bad_alloc&) {
      memory = true;
    } catch (...) {
    }
  }
  if (!memory) {
    if (runtime_terminate) runtime_terminate();
    std::abort();
  }
  static const char line[] = "tiltball: out of memory\n";
  WriteLastLine(line, sizeof line - 1);
  // The display is the main thread's to close; elsewhere the process can only end at once.
  if (OnMainThread()) ExitProcess(255);
  EndAtOnceOnSignal();
  _exit(255);
}

}  // namespace

bool WriteStderr(const char* at, size_t left, int waitms) {
  return WriteWaiting(STDERR_FILENO, at, left, waitms);
}

void WriteLastLine(const char* at, size_t size) {
  // The thread that silenced standard error holds its lock already; another may hold it for as
  // long as a driver search takes, so it is waited for a little, then the line goes without it.
  if (quiet_owner.load() != gettid()) {
    for (int tries = 0; tries < LASTLOCKTRIES && !StderrLock().try_lock(); tries++)
      std::this_thread::sleep_for(std::chrono::milliseconds(STDERRSTEPMS));
  }
  // Never let go: the process ends. While silenced, the line goes to the real standard error.
  const int silenced = quiet_fd.load();
  WriteWaiting(silenced >= 0 ? silenced : STDERR_FILENO, at, size, LASTLINEMS);
}

void OpenStandardStreams() {
  // In order, so that the lowest free descriptor, which open takes, is the one closed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

void RunApplication(int argc, char** argv, int (*gamemain)()) {
  OpenStandardStreams();
  HandleSignals();
  if (std::get_terminate() != OnTerminate) runtime_terminate = std::set_terminate(OnTerminate);
  std::string folder = ExecutableFolder(argc > 0 ? argv[0] : "");
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "tiltball: cannot enter the game's folder %s\n", folder.c_str());
    ExitProcess(255);
  }
  gamemain();
  ExitProcess(0);
}

void End() {
  ExitProcess(0);
}

std::mutex& StderrLock() {
  static std::mutex lock;
  return lock;
}

QuietStderr::QuietStderr() : hold_(StderrLock()) {
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved_ >= 0 && null >= 0) {
    quiet_fd.store(saved_);
    quiet_owner.store(gettid());
    dup2(null, STDERR_FILENO);
  }
  if (null >= 0) close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  dup2(saved_, STDERR_FILENO);
  quiet_owner.store(0);
  quiet_fd.store(-1);
  close(saved_);
}

void WriteError(const std::string& message) {
  bool written;
  {
    // Another thread may hold standard error for as long as an audio driver search takes
    // (QuietStderr): the lock is waited for in steps, so that the main thread still takes a signal.
    std::unique_lock<std::mutex> hold(StderrLock(), std::defer_lock);
    while (!hold.try_lock()) {
      if (OnMainThread() && PendingSignal() != 0) TakeSignal();
      std::this_thread::sleep_for(std::chrono::milliseconds(STDERRSTEPMS));
    }
    std::fflush(stderr);
    written = WriteStderr(message.data(), message.size(), STDERRWAITMS);
  }
  // A signal that came while the line waited is taken with standard error let go.
  if (!written) TakeSignal();
}

void RuntimeError(const std::string& message) {
  std::fflush(stdout);
  // Let go before the exit handlers: one of them waits for the audio thread, which may be about
  // to silence standard error.
  WriteError(message);
  ExitProcess(255);
}
