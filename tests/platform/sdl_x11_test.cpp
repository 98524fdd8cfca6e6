// sdl_x11_test.cpp -- the one line an X protocol error ends the game with: the display, the
// error and the request, named where Xlib's tables name it and by its codes where they do not;
// the look at the connection's socket that tells a display gone from one that is quiet; and a
// fault once the X connection has gone, taken as the lost display, any other left as it was.
#include "platform/sdl/sdl_x11.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/tempdir.h"

namespace {

TEST(X11RequestName, ACoreRequestByItsMajorCodeAnExtensionsByItsMinor) {
  struct Case {
    const char* extension;
    int major, minor;
    const char* name;
  } cases[] = {
      {"", 8, 0, "X_MapWindow"},
      {"", 8, 3, "X_MapWindow"},
      {"GLX", 150, 3, "X_GLXCreateContext"},
      {"GLX", 128, 3, "X_GLXCreateContext"},  // whatever major code the server gave it
      // Below 128 a core request, whatever the display's list says.
      {"GLX", 3, 150, "X_GetWindowAttributes"},
      {"", 150, 3, ""},  // an extension the display does not list
      {"GLX", 150, 9999, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.major) + "." +
                 std::to_string(c.minor));
    EXPECT_EQ(X11RequestName(c.extension, c.major, c.minor), c.name);
  }
}

TEST(X11ErrorLine, NamesTheDisplayTheErrorAndTheRequest) {
  const char* const BADVALUE = "BadValue (integer parameter out of range for operation)";
  struct Case {
    const char* display;
    const char* error;
    const char* request;
    const char* extension;
    int major, minor;
    const char* line;
  } cases[] = {
      {":99", BADVALUE, "X_GLXCreateContext", "GLX", 150, 3,
       "X error on display :99: BadValue (integer parameter out of range for operation) in "
       "X_GLXCreateContext\n"},
      {":0.0", "BadWindow (invalid Window parameter)", "X_MapWindow", "", 8, 0,
       "X error on display :0.0: BadWindow (invalid Window parameter) in X_MapWindow\n"},
      // A request the error database does not know: the extension and its minor code.
      {":1", BADVALUE, "", "GLX", 150, 99,
       "X error on display :1: BadValue (integer parameter out of range for operation) in GLX "
       "request 99\n"},
      // An extension the display does not list: both codes.
      {":1", BADVALUE, "", "", 200, 5,
       "X error on display :1: BadValue (integer parameter out of range for operation) in request "
       "200.5\n"},
      {":1", BADVALUE, "", "", 12, 0,
       "X error on display :1: BadValue (integer parameter out of range for operation) in request "
       "12\n"},
      // 128 is the first extension's major code, 127 the last core request's.
      {":1", BADVALUE, "", "", 128, 5,
       "X error on display :1: BadValue (integer parameter out of range for operation) in request "
       "128.5\n"},
      {":1", BADVALUE, "", "", 127, 5,
       "X error on display :1: BadValue (integer parameter out of range for operation) in request "
       "127\n"},
      {":1", BADVALUE, "", "XKEYBOARD", 128, 3,
       "X error on display :1: BadValue (integer parameter out of range for operation) in "
       "XKEYBOARD request 3\n"},
      {"", "", "X_MapWindow", "", 8, 0,
       "X error on display (unnamed): unknown error in X_MapWindow\n"},
      {nullptr, nullptr, nullptr, nullptr, 8, 0,
       "X error on display (unnamed): unknown error in request 8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(X11ErrorLine(c.display, c.error, c.request, c.extension, c.major, c.minor), c.line);
  }
}

// The display's connection on a socket pair: game is the game's end, server the other.
struct Connection {
  Connection() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
      game = ends[0];
      server = ends[1];
    }
  }
  ~Connection() {
    if (game >= 0) close(game);
    if (server >= 0) close(server);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  int game = -1, server = -1;
};

TEST(X11ConnectionGone, TellsAServerThatLeftFromOneThatIsQuiet) {
  enum Server { STAYS, CLOSES, SHUTS_WRITING };
  struct Case {
    const char* what;
    const char* sent;  // what the server wrote first, left unread
    Server server;
    bool gone;
  } cases[] = {
      {"idle", "", STAYS, false},
      {"with events unread", "events", STAYS, false},
      {"closed", "", CLOSES, true},
      // A look for the end of the stream finds the events: only the hang-up tells.
      {"closed with events unread", "events", CLOSES, true},
      {"its writing side shut, as a TCP server's end", "", SHUTS_WRITING, true},
      {"its writing side shut with events unread", "events", SHUTS_WRITING, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Connection connection;
    ASSERT_GE(connection.game, 0) << std::strerror(errno);
    const size_t sent = std::strlen(c.sent);
    ASSERT_EQ(write(connection.server, c.sent, sent), ssize_t(sent));
    if (c.server == CLOSES) {
      close(connection.server);
      connection.server = -1;
    } else if (c.server == SHUTS_WRITING) {
      ASSERT_EQ(shutdown(connection.server, SHUT_WR), 0);
    }
    EXPECT_EQ(X11ConnectionGone(connection.game), c.gone);
    // Twice the same: the look took nothing, and every event is still there to be read.
    EXPECT_EQ(X11ConnectionGone(connection.game), c.gone);
    char events[16] = {};
    const ssize_t got = recv(connection.game, events, sizeof events, MSG_DONTWAIT);
    EXPECT_EQ(std::string(events, got > 0 ? size_t(got) : 0), c.sent);
  }
}

// How the child's SIGSEGV comes: a fault (a write to a page that takes none), or sent by raise
// (to the thread) or by kill (to the process), as another program sends it.
enum Segv { FAULT, RAISED, KILLED };

// For a death test's child: a connection to a socket where X servers listen, its server's end
// closed when gone; then a SIGSEGV as segv says, with a handler of the child's own installed
// before the X handlers, which are installed installs times (video started once or again).
[[noreturn]] void FaultBesideAnXConnection(const std::string& folder, bool gone, Segv segv,
                                           int installs) {
  alarm(10);  // a handler that takes the fault again and again spins until here
  setenv("DISPLAY", ":9", 1);
  struct sigaction own {};
  own.sa_handler = [](int) {
    if (write(STDERR_FILENO, "the earlier handler\n", 20) != 20) _exit(96);
    _exit(7);
  };
  sigaction(SIGSEGV, &own, nullptr);
  for (int i = 0; i < installs; i++) SdlHandleX11Errors();
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  std::snprintf(at.sun_path, sizeof at.sun_path, "%s/.X11-unix/X9", folder.c_str());
  const int server = socket(AF_UNIX, SOCK_STREAM, 0), client = socket(AF_UNIX, SOCK_STREAM, 0);
  if (bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(server, 1) != 0 ||
      connect(client, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
    _exit(98);
  const int accepted = accept(server, nullptr, nullptr);
  if (gone) {
    close(accepted);
    close(server);
  }
  if (segv == RAISED) raise(SIGSEGV);
  if (segv == KILLED) kill(getpid(), SIGSEGV);
  if (segv != FAULT) _exit(95);  // the signal sent was swallowed
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile char*>(page) = 1;
  _exit(97);
}

TEST(X11Fault, OnceTheXConnectionHasGoneIsTheLostDisplayAndAnyOtherIsLeftAsItWas) {
  TempDir dir;
  static std::string folder;
  folder = dir.path();
  ASSERT_EQ(mkdir((folder + "/.X11-unix").c_str(), 0700), 0);
  struct Case {
    const char* what;
    bool gone;
    Segv segv;
    int installs;
    int status;
    const char* said;
  } cases[] = {
      {"a fault with the connection gone", true, FAULT, 1, 255,
       "^Lost the connection to the X display :9\n$"},
      {"a fault with the connection open", false, FAULT, 1, 7, "^the earlier handler\n$"},
      {"a SIGSEGV raised, the connection gone", true, RAISED, 1, 7, "^the earlier handler\n$"},
      {"a SIGSEGV sent by kill, the connection open", false, KILLED, 1, 7,
       "^the earlier handler\n$"},
      // The second start takes nothing of ours for the earlier action.
      {"a fault with the handlers installed twice", false, FAULT, 2, 7, "^the earlier handler\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink((folder + "/.X11-unix/X9").c_str());
    EXPECT_EXIT(FaultBesideAnXConnection(folder, c.gone, c.segv, c.installs),
                testing::ExitedWithCode(c.status), c.said);
  }
}

}  // namespace
