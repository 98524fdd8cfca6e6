// sdl_x11.cpp -- the end of the game when its X display goes away or refuses a request.
#include "platform/sdl/sdl_x11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/stderr.h"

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

// The line of a lost display, made for a name.
size_t LostLine(char (&line)[512], const char* name) {
  const int length = std::snprintf(line, sizeof line, "Lost the connection to the X display %s\n",
                                   name && *name ? name : "(unnamed)");
  return length > 0 ? std::min(size_t(length), sizeof line - 1) : 0;
}

// Called by Xlib inside the call that found the connection gone, with the display locked. It
// must not return (Xlib would call exit), nor run anything that asks the display for more.
int OnConnectionLost(Display* display) {
  EnterOnce();
  char line[512];
  EndWithLine(line, LostLine(line, NameOf(display)));
}

// Whether a socket's peer is an X server: its unix socket (".X11-unix/X<n>", abstract or not) or
// a TCP port of X displays.
bool IsXServer(const sockaddr_storage& peer, socklen_t length) {
  if (peer.ss_family == AF_UNIX) {
    const auto& at = reinterpret_cast<const sockaddr_un&>(peer);
    const size_t path =
        length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
    return memmem(at.sun_path, path, ".X11-unix/X", 11) != nullptr;
  }
  int port = -1;
  if (peer.ss_family == AF_INET) port = ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
  if (peer.ss_family == AF_INET6)
    port = ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
  return port >= 6000 && port < 6100;
}

// The line for a fault, made before any fault can come, since the handler may make no line; and
// the fault's action before ours.
char fault_line[512];
size_t fault_length = 0;
struct sigaction earlier_fault {};

// A fault once an X connection of the process has gone is the lost display: the GL driver may
// read the reply to a request on the failed connection without looking (xcb gives it none)
// before any Xlib call has noticed. Any other fault is left to the action before ours (the
// default, or a sanitizer's), as it comes again once the handler returns; a SIGSEGV sent by
// kill, which comes no more, is raised again. Only calls safe in a signal handler up to the line.
void OnFault(int, siginfo_t* info, void*) {
  const bool fault = info->si_code > 0;
  for (int fd = 3; fault && fd < 4096; fd++) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
        IsXServer(peer, length) && X11ConnectionGone(fd)) {
      EnterOnce();
      EndWithLine(fault_line, fault_length);
    }
  }
  sigaction(SIGSEGV, &earlier_fault, nullptr);
  if (!fault) raise(SIGSEGV);
}

// Called by Xlib (through SDL's handler) when the server refused a request. It names the request
// as Xlib's own handler does, from the error database and the display's list of extensions,
// without a request to the server.
int OnProtocolError(Display* display, XErrorEvent* event) {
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
  EndWithLine(line.data(), line.size());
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
  XSetIOErrorHandler(OnConnectionLost);
  fault_length = LostLine(fault_line, std::getenv("DISPLAY"));
  struct sigaction action {};
  action.sa_sigaction = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;
  struct sigaction now {};
  // Once: a second backend's start would take ours for the earlier one.
  if (sigaction(SIGSEGV, nullptr, &now) == 0 && now.sa_sigaction != OnFault)
    sigaction(SIGSEGV, &action, &earlier_fault);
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
