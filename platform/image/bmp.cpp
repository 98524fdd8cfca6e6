// bmp.cpp -- BMP pictures: the header looked at here, the pixels decoded by SDL_LoadBMP_RW.
#include "platform/image/bmp.h"

#include <SDL.h>

#include "platform/files/byteorder.h"
#include "platform/image/picture.h"
#include "platform/image/sdlsurface.h"

namespace {

constexpr size_t INFOAT = 14;  // the info header follows the 14-byte file header

}  // namespace

bool IsBMP(const uint8_t* bytes, size_t size) {
  return size >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

bool DecodeBMP(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why) {
  out = TPixmap{};
  alpha = false;
  if (size < INFOAT + 16) {
    why = "damaged BMP picture (file ends early)";
    return false;
  }
  // The OS/2 1.x header has 16-bit sizes; every later one 32-bit, the height negative for rows
  // from the top.
  const uint32_t info = Le32(bytes + INFOAT);
  long long width, height;
  if (info == 12) {
    width = Le16(bytes + INFOAT + 4);
    height = Le16(bytes + INFOAT + 6);
  } else {
    width = int32_t(Le32(bytes + INFOAT + 4));
    height = int32_t(Le32(bytes + INFOAT + 8));
    if (height < 0) height = -height;
  }
  if (width <= 0 || height <= 0) {
    why = "damaged BMP picture (no pixels)";
    return false;
  }
  why = PictureSizeFault(width, height);
  if (!why.empty()) return false;

  // An alpha mask: inside a header of 56 bytes or more with bit fields, or after a 40-byte one
  // with alpha bit fields (BI_ALPHABITFIELDS); either way at byte 66.
  if (info >= 40 && size >= 70) {
    const uint32_t bits = Le16(bytes + INFOAT + 14);
    const uint32_t compression = Le32(bytes + INFOAT + 16);
    const bool fields = (compression == 3 && info >= 56) || compression == 6;
    alpha = (bits == 16 || bits == 32) && fields && Le32(bytes + 66) != 0;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
  SDL_Surface* surface = source ? SDL_LoadBMP_RW(source, 1) : nullptr;
  return SurfaceToPixmap(surface, "BMP picture", out, why);
}
