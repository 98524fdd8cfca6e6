// sdl_audio.cpp -- the audio device: SDL's callback fills each buffer from the mixer.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"

namespace {

constexpr int BUFFERFRAMES = 1024;  // about 23 ms at MIXRATE

SDL_AudioDeviceID device = 0;
bool started_subsystem = false;

void Pull(void* source, Uint8* stream, int bytes) {
  static_cast<AudioSource*>(source)->Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

}  // namespace

bool SdlOpenAudio(AudioSource* source) {
  SdlCloseAudio();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    started_subsystem = true;
  }
  SDL_AudioSpec want{};
  want.freq = MIXRATE;
  want.format = AUDIO_S16SYS;
  want.channels = MIXCHANNELS;
  want.samples = BUFFERFRAMES;
  want.callback = Pull;
  want.userdata = source;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    if (started_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_subsystem = false;
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void SdlCloseAudio() {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  device = 0;
  if (started_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  started_subsystem = false;
}
