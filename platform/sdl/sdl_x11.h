// sdl_x11.h -- an X display that goes away (its server killed, the session logged out) or that
// refuses a request ends the game at once with one line and status 255.
#pragma once

#include <string>

struct SDL_Window;

// Before SDL's video starts, so that they hold from the first X connection on, in place of
// Xlib's lines and exit(1) (which, while standard error is silenced, said nothing):
// - an X protocol error ends the process with one line naming the display, the error and the
//   request that failed (X11ErrorLine), and status 255. Installed first, it is the handler SDL's
//   own hands the error to once it has given the screen its mode back;
// - a lost connection ends it with one line naming the display, and status 255;
// - so does a fault (SIGSEGV) once an X connection of the process has gone, which the GL driver
//   may make before Xlib notices the loss; any other fault is left to the action before ours.
// Each ends at once (EndWithLine, stderr.h): an exit step would call into the display from
// inside the Xlib call that failed, or into a dead connection, and never come back. Installed
// whatever the video driver; they act only on X connections.
void SdlHandleX11Errors();

// Where the window is on X11 and its connection has gone (the server closed it, or it failed),
// ends the process as the handler of a lost connection does. Looks at the connection's socket
// only: takes no event and sends no request, so a waiting main thread may call it at any time.
void SdlCheckX11Connection(SDL_Window* window);

// SdlCheckX11Connection's look at the connection's socket fd: true when its peer has closed it,
// shut its writing side or failed. Only looks: takes no byte from it and never waits.
bool X11ConnectionGone(int fd);

// The name Xlib's error database gives a request ("X_MapWindow", "X_GLXCreateContext"): a core
// request by its major code, an extension's (major code 128 and above) by the extension's name and
// its minor code. Empty where the database has none.
std::string X11RequestName(const char* extension, int major, int minor);

// The one line of an X protocol error, with its line end: "X error on display DISPLAY: ERROR in
// REQUEST". REQUEST is the request's name where known; otherwise the extension's name (empty for
// a core request) and the major and minor codes say which it was.
std::string X11ErrorLine(const char* display, const char* error, const char* request,
                         const char* extension, int major, int minor);
