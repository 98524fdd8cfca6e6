// sdl_x11.cpp -- the end of the game when its X display goes away or refuses a request.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"

// Last, for the display's list of extensions: it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// The first of several threads to end the process does; the others wait for it.
void EnterOnce() {
  static std::atomic<bool> entered{false};
  if (entered.exchange(true)) {
    for (;;) pause();
  }
}

const char* NameOf(Display* display) {
  const char* name = display ? DisplayString(display) : nullptr;
  return name && *name ? name : "(unnamed)";
}

// Called by Xlib inside the call that found the connection gone, with the display locked. It
// must not return (Xlib would call exit), nor run anything that asks the display for more.
int OnConnectionLost(Display* display) {
  EndAtOnceOnSignal();
  EnterOnce();
  char line[512];
  const int length = std::snprintf(line, sizeof line, "Lost the connection to the X display %s\n",
                                   NameOf(display));
  WriteLastLine(line, length > 0 ? std::min(size_t(length), sizeof line - 1) : 0);
  _exit(255);
}

// Called by Xlib (through SDL's handler) when the server refused a request. It names the request
// as Xlib's own handler does, from the error database and the display's list of extensions,
// without a request to the server.
int OnProtocolError(Display* display, XErrorEvent* event) {
  EndAtOnceOnSignal();
  EnterOnce();
  char error[256] = "";
  XGetErrorText(display, event->error_code, error, sizeof error);
  const char* extension = "";
  if (event->request_code >= 128) {
    const _XExtension* ext = display->ext_procs;
    while (ext && ext->codes.major_opcode != event->request_code) ext = ext->next;
    if (ext && ext->name) extension = ext->name;
  }
  const std::string request = X11RequestName(extension, event->request_code, event->minor_code);
  const std::string line = X11ErrorLine(NameOf(display), error, request.c_str(), extension,
                                        event->request_code, event->minor_code);
  WriteLastLine(line.data(), line.size());
  _exit(255);
}

}  // namespace

std::string X11RequestName(const char* extension, int major, int minor) {
  char key[128];
  if (major < 128)
    std::snprintf(key, sizeof key, "%d", major);
  else if (extension && *extension)
    std::snprintf(key, sizeof key, "%s.%d", extension, minor);
  else
    return "";
  // The database is a file of Xlib's: no connection is asked.
  char request[256] = "";
  XGetErrorDatabaseText(nullptr, "XRequest", key, "", request, sizeof request);
  return request;
}

std::string X11ErrorLine(const char* display, const char* error, const char* request,
                         const char* extension, int major, int minor) {
  std::string line = "X error on display ";
  line += display && *display ? display : "(unnamed)";
  line += ": ";
  line += error && *error ? error : "unknown error";
  line += " in ";
  if (request && *request) {
    line += request;
  } else if (extension && *extension) {
    line += std::string(extension) + " request " + std::to_string(minor);
  } else {
    line += "request " + std::to_string(major);
    if (major >= 128) line += "." + std::to_string(minor);
  }
  return line + "\n";
}

void SdlHandleX11Errors() {
  XSetErrorHandler(OnProtocolError);
}

void SdlWatchX11Connection() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(OnConnectionLost);
}

void SdlCheckX11Connection(SDL_Window* window) {
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (display && X11ConnectionGone(ConnectionNumber(display))) OnConnectionLost(display);
}

bool X11ConnectionGone(int fd) {
  pollfd connection{fd, POLLIN | POLLRDHUP, 0};
  if (poll(&connection, 1, 0) <= 0) return false;
  // A unix socket whose server has gone hangs up even with events still unread; a TCP one shows
  // the server's end shut; a read that finds the end of the stream is the same.
  bool gone = (connection.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
  if (!gone && (connection.revents & POLLIN)) {
    char byte;
    gone = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
  }
  return gone;
}
