// png_fuzz.cpp -- any bytes as a picture: either a fault is named, or the picture decodes to
// whole RGBA rows and cuts into exactly the cells it holds. Chunk checksums are put right first,
// so that the fuzzer reaches what lies inside the chunks.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/app.h"
#include "platform/image/image.h"
#include "platform/image/png.h"

namespace {

uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void FixChecksums(std::vector<uint8_t>& b) {
  size_t at = 8;
  while (at + 12 <= b.size()) {
    const uint32_t length = Get32(&b[at]);
    if (length > b.size() - at - 12) break;
    const uint32_t crc = uint32_t(crc32(0, &b[at + 4], uInt(length + 4)));
    for (int k = 0; k < 4; k++) b[at + 8 + length + k] = uint8_t(crc >> (24 - 8 * k));
    at += 12 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  FixChecksums(bytes);

  TPixmap picture;
  bool alpha = false;
  std::string why;
  if (!DecodePNG(bytes.data(), bytes.size(), picture, alpha, why)) {
    if (why.empty() || picture.width != 0 || !picture.pixels.empty()) std::abort();
    return 0;
  }
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != size_t(picture.width) * picture.height * 4)
    std::abort();

  const int cw = (picture.width + 1) / 2, ch = (picture.height + 1) / 2;
  const int cells = (picture.width / cw) * (picture.height / ch);
  auto image = DecodeAnimImage(bytes.data(), bytes.size(), cw, ch, 0, cells, MASKEDIMAGE);
  if (!image || int(image->pixmaps.size()) != cells) std::abort();
  for (const auto& cell : image->pixmaps) {
    if (cell->pixels.size() != size_t(cw) * ch * 4) std::abort();
    if (!alpha) {
      // Masked: alpha only 0 (black before masking) or 255.
      for (size_t p = 3; p < cell->pixels.size(); p += 4)
        if (cell->pixels[p] != 0 && cell->pixels[p] != 255) std::abort();
    }
  }
  if (DecodeAnimImage(bytes.data(), bytes.size(), cw, ch, 0, cells + 1, MASKEDIMAGE)) std::abort();
  return 0;
}
