// sdlsurface.cpp -- decoded SDL surfaces copied out as 8-bit RGBA rows.
#include "platform/image/sdlsurface.h"

#include <SDL.h>

#include <cstring>

#include "platform/image/picture.h"
#include "platform/loaderror.h"
#include "platform/signals.h"

namespace {

// Why SDL gave no surface: memory it could not get (in SDL's own words, SDL_OutOfMemory's), or
// a damaged picture.
std::string Failure(const std::string& what) {
  const char* error = SDL_GetError();
  if (std::strcmp(error, "Out of memory") == 0) return OUTOFMEMORY;
  return "damaged " + what + " (" + error + ")";
}

bool CopyOut(SDL_Surface* surface, const std::string& what, TPixmap& out, std::string& why) {
  out = TPixmap{};
  if (!surface) {
    why = Failure(what);
    return false;
  }
  // SDL_PIXELFORMAT_RGBA32 is R, G, B, A in memory whatever the machine's byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) {
    why = Failure(what);
    return false;
  }
  out.width = rgba->w;
  out.height = rgba->h;
  out.pixels.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
  const size_t row = size_t(rgba->w) * 4;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; y++)
    std::memcpy(&out.pixels[size_t(y) * row],
                static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch), row);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace

bool SurfaceToPixmap(SDL_Surface* surface, const std::string& what, TPixmap& out,
                     std::string& why) {
  const bool copied = CopyOut(surface, what, out, why);
  // Pictures decode on threads of the platform's own, which end soon after: SDL's data for the
  // thread (its error text) goes now, since only the thread itself can let go of it.
  if (!OnMainThread()) SDL_TLSCleanup();
  return copied;
}
