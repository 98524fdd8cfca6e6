// sdl_video.cpp -- choosing the video driver and making the display's window.
#include "platform/sdl/sdl_video.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/backend.h"
#include "platform/stderr.h"

namespace {

// Video drivers that show nothing on a screen; taken only when asked for by name.
bool ShowsNothing(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

bool ThreadsCanBeMade() {
  pthread_t thread;
  auto nothing = [](void*) -> void* { return nullptr; };
  if (pthread_create(&thread, nullptr, nothing, nullptr) != 0) return false;
  pthread_join(thread, nullptr);
  return true;
}

}  // namespace

bool SdlStartVideo() {
  // Mesa's software renderer waits for ever on rasterizing threads it could not make: where no
  // thread can be made (so no other thread of ours runs to race the change), it is told to draw
  // on the caller's. Other drivers do not read the variable; one set by the user is kept.
  if (!ThreadsCanBeMade()) setenv("LP_NUM_THREADS", "0", 0);
  bool started = false;
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  } else {
    QuietStderr quiet;
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !started; ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (!name || ShowsNothing(name)) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
      started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
  }
  // Keys are all the game reads: no text input events.
  if (started) SDL_StopTextInput();
  return started;
}

std::string SdlDisplayName() {
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Xlib and Wayland's client library name the display they connect to from these, as here.
  if (driver && std::strcmp(driver, "wayland") == 0)
    return std::string("Wayland display ") + (wayland && *wayland ? wayland : "wayland-0");
  if (x11 && *x11 && (!driver || std::strcmp(driver, "x11") == 0))
    return std::string("X display ") + x11;
  if (!driver && wayland && *wayland) return std::string("Wayland display ") + wayland;
  return "";
}

SDL_Window* SdlCreateDisplayWindow(const DisplayMode& mode, bool depth) {
  // A full-screen window is made with the screen's own position and size, so that it covers
  // the screen even where no window manager acts on the full-screen request.
  const int screen = 0;
  SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width, mode.height};
  SDL_DisplayMode switched{};
  bool switches = false;
  if (mode.depth != 0) {
    // The screen switches to the mode closest to the display's size and rate when it has one
    // of that size; otherwise (and always on Wayland, which switches no modes) the window
    // covers the desktop and the picture is scaled to fit it.
    SDL_DisplayMode want{0, mode.width, mode.height, mode.hz, nullptr};
    switches = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0 &&
               SDL_GetClosestDisplayMode(screen, &want, &switched) && switched.w == mode.width &&
               switched.h == mode.height;
    SDL_Rect bounds{};
    SDL_DisplayMode desktop{};
    if (SDL_GetDisplayBounds(screen, &bounds) == 0) {
      place.x = bounds.x;
      place.y = bounds.y;
    }
    if (!switches && SDL_GetDesktopDisplayMode(screen, &desktop) == 0) {
      place.w = desktop.w;
      place.h = desktop.h;
    }
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = nullptr;
  // 24 bits of depth where the screen has them, else 16.
  for (int depth_bits : {24, 16}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (mode.flags & GRAPHICSBACKBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? depth_bits : 0);
    window = SDL_CreateWindow("Tiltball", place.x, place.y, place.w, place.h, flags);
    if (window || !depth) break;
  }
  if (!window || mode.depth == 0) return window;

  if (!switches || SDL_SetWindowDisplayMode(window, &switched) != 0 ||
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  return window;
}
