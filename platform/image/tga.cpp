// tga.cpp -- TGA pictures: the header checked here, the pixels decoded by IMG_LoadTGA_RW.
#include "platform/image/tga.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/files/byteorder.h"
#include "platform/image/picture.h"
#include "platform/image/sdlsurface.h"

namespace {

constexpr size_t HEADERBYTES = 18;

// Whether the pixel data after the header, identification and colour map holds every one of the
// picture's pixels: SDL2_image fills what a file cut short lacks without a word. Run-length
// packets are walked through, not decoded.
bool HoldsEveryPixel(const uint8_t* bytes, size_t size, size_t at) {
  const size_t pixels = size_t(Le16(bytes + 12)) * Le16(bytes + 14);
  const size_t each = (size_t(bytes[16]) + 7) / 8;
  if ((bytes[2] & 8) == 0) return size - at >= pixels * each;
  for (size_t seen = 0; seen < pixels;) {
    if (at >= size) return false;
    const uint8_t packet = bytes[at++];
    const size_t count = size_t(packet & 0x7F) + 1;
    const size_t data = packet & 0x80 ? each : count * each;
    if (size - at < data) return false;
    at += data;
    seen += count;
  }
  return true;
}

}  // namespace

bool IsTGA(const uint8_t* bytes, size_t size) {
  if (size < HEADERBYTES) return false;
  const uint32_t idlength = bytes[0], maptype = bytes[1], type = bytes[2];
  const uint32_t mapfirst = Le16(bytes + 3), maplength = Le16(bytes + 5), mapbits = bytes[7];
  const uint32_t width = Le16(bytes + 12), height = Le16(bytes + 14), depth = bytes[16];
  const uint32_t descriptor = bytes[17];
  if (maptype > 1 || width == 0 || height == 0 || (descriptor & 0xC0) != 0) return false;
  // 1 colour-mapped, 2 true colour, 3 grey; 9 to 11 the same run-length encoded.
  const uint32_t kind = type & ~8u;
  if (type > 11 || kind < 1 || kind > 3) return false;
  if (kind == 1 && (maptype != 1 || depth != 8)) return false;
  if (kind == 2 && depth != 15 && depth != 16 && depth != 24 && depth != 32) return false;
  if (kind == 3 && depth != 8) return false;
  size_t mapbytes = 0;
  if (maptype == 1) {
    if (mapbits != 15 && mapbits != 16 && mapbits != 24 && mapbits != 32) return false;
    if (maplength == 0 || mapfirst + maplength > 65536) return false;
    mapbytes = size_t(maplength) * ((mapbits + 7) / 8);
  }
  return size >= HEADERBYTES + idlength + mapbytes;
}

bool DecodeTGA(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why) {
  out = TPixmap{};
  alpha = false;
  if (!IsTGA(bytes, size)) {
    why = "damaged TGA picture (bad header)";
    return false;
  }
  why = PictureSizeFault(Le16(bytes + 12), Le16(bytes + 14));
  if (!why.empty()) return false;
  const size_t mapbytes = bytes[1] ? size_t(Le16(bytes + 5)) * ((size_t(bytes[7]) + 7) / 8) : 0;
  if (!HoldsEveryPixel(bytes, size, HEADERBYTES + bytes[0] + mapbytes)) {
    why = "damaged TGA picture (file ends early)";
    return false;
  }
  alpha = (bytes[17] & 0x0F) != 0;
  SDL_RWops* source = SDL_RWFromConstMem(bytes, int(size));
  if (!source) return SurfaceToPixmap(nullptr, "TGA picture", out, why);
  SDL_Surface* surface = IMG_LoadTGA_RW(source);
  SDL_RWclose(source);
  return SurfaceToPixmap(surface, "TGA picture", out, why);
}
