// picture_checks.h -- what every picture fuzz target asks of a decoder: either a fault is named
// and nothing is left, or the picture decodes to whole RGBA rows within the limits, cuts into
// exactly the cells it holds, and masks to alphas of 0 and 255 only where it has no alpha.
// The cutting and masking are the same code whichever decoder ran, so they are checked on
// pictures of up to CHECKEDCELLPIXELS: a few compressed bytes can make a picture of 16 Mi pixels,
// and decoding and masking it three times over under the sanitizers outlasts the fuzzer's
// timeout without finding anything a smaller picture would not.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image/image.h"

constexpr long long CHECKEDCELLPIXELS = 1LL << 20;

using PictureDecoder = bool (*)(const uint8_t*, size_t, TPixmap&, bool&, std::string&);

inline void CheckPicture(PictureDecoder decode, const uint8_t* data, size_t size) {
  TPixmap picture;
  bool alpha = false;
  std::string why;
  if (!decode(data, size, picture, alpha, why)) {
    if (why.empty() || picture.width != 0 || !picture.pixels.empty()) std::abort();
    return;
  }
  if (picture.width <= 0 || picture.height <= 0 || picture.width > MAXPICTURESIDE ||
      picture.height > MAXPICTURESIDE ||
      picture.pixels.size() != size_t(picture.width) * size_t(picture.height) * 4)
    std::abort();
  if (static_cast<long long>(picture.width) * picture.height > CHECKEDCELLPIXELS) return;

  const int cw = (picture.width + 1) / 2, ch = (picture.height + 1) / 2;
  const int cells = (picture.width / cw) * (picture.height / ch);
  auto image = DecodeAnimImage(data, size, cw, ch, 0, cells, MASKEDIMAGE);
  if (!image || int(image->pixmaps.size()) != cells) std::abort();
  for (const auto& cell : image->pixmaps) {
    if (cell->pixels.size() != size_t(cw) * size_t(ch) * 4) std::abort();
    if (!alpha) {
      for (size_t p = 3; p < cell->pixels.size(); p += 4)
        if (cell->pixels[p] != 0 && cell->pixels[p] != 255) std::abort();
    }
  }
  if (DecodeAnimImage(data, size, cw, ch, 0, cells + 1, MASKEDIMAGE)) std::abort();
}
