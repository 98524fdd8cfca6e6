// sdl_x11_test.cpp -- the one line an X protocol error ends the game with: the display, the
// error and the request, named where Xlib's tables name it and by its codes where they do not.
#include "platform/sdl/sdl_x11.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
