// slow_audio.cpp -- preloaded into the game by the signals' end-to-end test: SDL_OpenAudioDevice
// waits SLOW_AUDIO_MS milliseconds before it opens the device, as a slow driver search does, and
// the window's destruction and SDL's shutdown are noted, a line each, in the file SDL_CALLS.
#include <SDL.h>
#include <dlfcn.h>

#include "tests/e2e/preload_wait.h"

namespace {

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture,
                                                 const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int changes) {
  using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  static const Open real = Real<Open>("SDL_OpenAudioDevice");
  WaitAsAskedIn("SLOW_AUDIO_MS");
  return real(device, iscapture, desired, obtained, changes);
}

extern "C" void SDL_DestroyWindow(SDL_Window* window) {
  using Destroy = void (*)(SDL_Window*);
  static const Destroy real = Real<Destroy>("SDL_DestroyWindow");
  NoteCall("SDL_DestroyWindow");
  real(window);
}

extern "C" void SDL_Quit(void) {
  using Quit = void (*)();
  static const Quit real = Real<Quit>("SDL_Quit");
  NoteCall("SDL_Quit");
  real();
}
