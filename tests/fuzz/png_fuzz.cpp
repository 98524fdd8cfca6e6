// png_fuzz.cpp -- any bytes as a PNG picture, through its decoder and the picture loading. Chunk
// checksums are put right first, so that the fuzzer reaches what lies inside the chunks.
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "platform/image/png.h"
#include "tests/fuzz/picture_checks.h"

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
  CheckPicture(DecodePNG, bytes.data(), bytes.size());
  return 0;
}
