// slow_decode.cpp -- preloaded into the game by the big pictures' end-to-end test: SDL's decodes
// of a BMP and a TGA picture (one call each, which takes no signal) take SLOW_DECODE_MS
// milliseconds more than they do, as on a far slower machine; each call is noted, a line, in the
// file SDL_CALLS as it begins.
#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include "tests/e2e/preload_wait.h"

namespace {

using Decode = SDL_Surface* (*)(SDL_RWops*, int);
using DecodeTGA = SDL_Surface* (*)(SDL_RWops*);

}  // namespace

extern "C" SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* source, int free_source) {
  static const Decode real = reinterpret_cast<Decode>(dlsym(RTLD_NEXT, "SDL_LoadBMP_RW"));
  NoteCall("SDL_LoadBMP_RW");
  SDL_Surface* surface = real(source, free_source);
  WaitAsAskedIn("SLOW_DECODE_MS");
  return surface;
}

extern "C" SDL_Surface* IMG_LoadTGA_RW(SDL_RWops* source) {
  static const DecodeTGA real = reinterpret_cast<DecodeTGA>(dlsym(RTLD_NEXT, "IMG_LoadTGA_RW"));
  NoteCall("IMG_LoadTGA_RW");
  SDL_Surface* surface = real(source);
  WaitAsAskedIn("SLOW_DECODE_MS");
  return surface;
}
