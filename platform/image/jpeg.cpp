// jpeg.cpp -- JPEG decoding through libjpeg-turbo's TurboJPEG interface, which reports errors
// by return value and reads the header on its own first.
#include "platform/image/jpeg.h"

#include <turbojpeg.h>

#include "platform/image/picture.h"

namespace {

// The decompressor, destroyed on every way out.
struct Decompressor {
  // tjInitDecompress gives null when it cannot make a handle; DecodeJPEG reports that as a memory
  // failure.
  tjhandle handle = tjInitDecompress();
  ~Decompressor() {
    if (handle) tjDestroy(handle);
  }
};

}  // namespace

bool IsJPEG(const uint8_t* bytes, size_t size) {
  return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool DecodeJPEG(const uint8_t* bytes, size_t size, TPixmap& out, bool& alpha, std::string& why) {
  out = TPixmap{};
  alpha = false;
  Decompressor jpeg;
  if (!jpeg.handle) {
    why = "not enough memory to decode";
    return false;
  }
  // Clears out again, since tjDecompress2 may have written part of the pixels, and takes libjpeg's
  // message for this handle.
  auto damaged = [&]() {
    out = TPixmap{};
    why = std::string("damaged JPEG picture (") + tjGetErrorStr2(jpeg.handle) + ")";
    return false;
  };
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  // The header alone is read first, so the size is checked against the limits before the pixel
  // buffer is allocated.
  if (tjDecompressHeader3(jpeg.handle, bytes, static_cast<unsigned long>(size), &width, &height,
                          &subsampling, &colourspace) != 0)
    return damaged();
  if (width <= 0 || height <= 0) {
    why = "damaged JPEG picture (no pixels)";
    return false;
  }
  why = PictureSizeFault(width, height);
  if (!why.empty()) return false;
  out.width = width;
  out.height = height;
  out.pixels.assign(size_t(width) * size_t(height) * 4, 0);
  // Pitch 0 means rows of exactly width * 4 bytes. TJFLAG_STOPONWARNING turns warnings into
  // failure. Decode sets every alpha byte to 255 afterwards anyway, since alpha stays false.
  if (tjDecompress2(jpeg.handle, bytes, static_cast<unsigned long>(size), out.pixels.data(), width,
                    0, height, TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_ACCURATEDCT) != 0)
    return damaged();
  return true;
}
