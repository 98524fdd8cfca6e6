// app.cpp -- the application stub's work, the standard streams, End, RuntimeError and the end of a
// process whose memory ran out.
#include "platform/app.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

#include "platform/signals.h"
#include "platform/stderr.h"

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
// held with ^S) before it is dropped.
constexpr int STDERRWAITMS = 5000;

// The runtime's own handler, for every other exception no one caught.
std::terminate_handler runtime_terminate = nullptr;

// An error that ends the game: the way out begun with 255, its line waited for a little, then the
// exit steps. Takes no memory, for memory that ran out.
[[noreturn]] void EndWithError(const char* line, size_t size) {
  BeginExit(255);
  std::fflush(stderr);
  WriteStderr(line, size, LASTLINEMS);
  ExitProcess(255);
}

// Memory that ran out where no load took it as its failure: one line, and the way out. Nothing
// was unwound, so whatever the thrower held is held still: every exit step is bounded by the
// deadline, which this begins.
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
  // The display is the main thread's to close; elsewhere the process can only end at once.
  if (!OnMainThread()) EndWithLine(line, sizeof line - 1);
  EndWithError(line, sizeof line - 1);
}

}  // namespace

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
  if (chdir(folder.c_str()) != 0)
    RuntimeError("tiltball: cannot enter the game's folder " + folder + "\n");
  gamemain();  // its value is not the status: a game that returns has ended as it should
  ExitProcess(0);
}

void End() {
  ExitProcess(0);
}

void WriteError(const std::string& message) {
  std::fflush(stderr);
  // A signal that came while the line waited is taken with the rest of it dropped.
  if (!WriteStderr(message.data(), message.size(), STDERRWAITMS)) ExitIfSignalled();
}

void RuntimeError(const std::string& message) {
  EndWithError(message.data(), message.size());
}
