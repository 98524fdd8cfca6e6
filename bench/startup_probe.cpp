// startup_probe.cpp -- preloaded into the real game by the start-up benchmark: notes when each
// display's window is asked for, when its OpenGL context is ready and when its first frame has
// been presented, one line each in the file named by TILTBALL_BENCH_TRACE:
// "<event> <display number> <microseconds since the process started>".
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long Micros() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

long long started = Micros();
int displays = 0;
bool presented = true;

void Note(const char* event) {
  const char* path = std::getenv("TILTBALL_BENCH_TRACE");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %d %lld\n", event, displays, Micros() - started);
    std::fclose(f);
  }
}

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  static auto real = Real<decltype(&SDL_CreateWindow)>("SDL_CreateWindow");
  // The game may try a second depth buffer size for the same display.
  if (presented) {
    displays++;
    presented = false;
    Note("window");
  }
  return real(title, x, y, w, h, flags);
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  static auto real = Real<decltype(&SDL_GL_CreateContext)>("SDL_GL_CreateContext");
  SDL_GLContext context = real(window);
  Note("context");
  return context;
}

void SDL_GL_SwapWindow(SDL_Window* window) {
  static auto real = Real<decltype(&SDL_GL_SwapWindow)>("SDL_GL_SwapWindow");
  real(window);
  if (!presented) {
    presented = true;
    Note("frame");
  }
}
}
