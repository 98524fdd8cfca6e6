// bmp_fuzz.cpp -- any bytes as a BMP picture, through its decoder and the picture loading.
#include <cstdint>

#include "platform/image/bmp.h"
#include "tests/fuzz/picture_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  CheckPicture(DecodeBMP, data, size);
  return 0;
}
