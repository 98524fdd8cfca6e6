// picture_fixture.cpp -- test pictures in the formats besides PNG.
#include "tests/support/picture_fixture.h"

#include <turbojpeg.h>

#include "tests/support/littleendian.h"

namespace {

// The RGBA bytes of pixel (x, y), rows from the top and four bytes a pixel; x and y must lie
// inside the picture. For example, width 3 at (1, 2) is at (2 * 3 + 1) * 4 = 28.
const uint8_t* At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
}

// One pixel as a BMP or TGA stores it: blue, green, red, then alpha in 32 bits.
void PutPixel(std::string& s, const uint8_t* p, int bits) {
  // The RGBA source is turned around into blue, green, red; at 24 bits the alpha is not written at
  // all.
  s += char(p[2]);
  s += char(p[1]);
  s += char(p[0]);
  if (bits == 32) s += char(p[3]);
}

}  // namespace

// The 14-byte file header comes first, then the 40- or 108-byte info header, then any colour
// masks, then the rows, each padded with zeros to a multiple of four bytes.
std::string BMPFile(int width, int height, const std::vector<uint8_t>& rgba, int bits,
                    BMPFields fields, bool topdown) {
  const bool v4 = fields == BMPFields::V4ALPHA || fields == BMPFields::V4NOALPHA;
  const uint32_t info = v4 ? 108 : 40;
  const uint32_t after = fields == BMPFields::AFTERHEADER ? 12 : 0;
  // Each row is rounded up to four bytes: width 3 at 24 bits is 9 bytes, and (9 + 3) & ~3 gives
  // 12.
  const uint32_t row = (uint32_t(width) * uint32_t(bits) / 8 + 3) & ~3u;
  // With AFTERHEADER the 12 bytes of the three masks sit between the header and the pixels. In a
  // version 4 header the masks are inside its 108 bytes, so nothing is added.
  const uint32_t offset = 14 + info + after;
  std::string s = "BM";
  Put32(s, offset + row * uint32_t(height));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, info);
  Put32(s, uint32_t(width));
  // A negative height marks the rows as stored top down.
  Put32(s, uint32_t(topdown ? -height : height));
  Put16(s, 1);
  Put16(s, uint32_t(bits));
  Put32(s, fields == BMPFields::NONE ? 0 : 3);  // BI_RGB or BI_BITFIELDS
  Put32(s, row * uint32_t(height));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  // For a version 4 header these are its own mask fields; for AFTERHEADER they are the 12 bytes
  // after the 40-byte header.
  if (fields != BMPFields::NONE) {
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu}) Put32(s, mask);
  }
  if (v4) {
    Put32(s, fields == BMPFields::V4ALPHA ? 0xFF000000u : 0);
    Put32(s, 0x73524742);  // 'sRGB'
    s.append(48, '\0');    // end points and gamma
  }
  for (int r = 0; r < height; r++) {
    // Bottom-up files store the picture's last row first.
    const int y = topdown ? r : height - 1 - r;
    const size_t start = s.size();
    for (int x = 0; x < width; x++) PutPixel(s, At(rgba, width, x, y), bits);
    s.append(start + row - s.size(), '\0');
  }
  return s;
}

std::string TGAFile(int width, int height, const std::vector<uint8_t>& rgba, int bits,
                    int alphabits, bool rle) {
  std::string s;
  s += char(0);             // no identification
  s += char(0);             // no colour map
  s += char(rle ? 10 : 2);  // true colour
  s.append(5, '\0');        // colour map fields
  // The picture's x and y origin, both zero.
  Put16(s, 0);
  Put16(s, 0);
  Put16(s, uint32_t(width));
  Put16(s, uint32_t(height));
  s += char(bits);
  // Bit 0x20 puts the first row at the top; the low bits carry the alpha bit count.
  s += char(0x20 | alphabits);  // rows from the top
  const size_t count = size_t(width) * size_t(height);
  // A run compares only the stored bytes, so at 24 bits pixels that differ only in alpha still
  // join one run.
  const size_t bytes = size_t(bits) / 8;
  for (size_t i = 0; i < count;) {
    if (!rle) {
      PutPixel(s, &rgba[i * 4], bits);
      i++;
      continue;
    }
    // A run of the same pixel, up to 128, or a raw packet of one.
    size_t run = 1;
    // At most 128 pixels fit in a run, because the packet header keeps the count less one in seven
    // bits.
    while (i + run < count && run < 128 &&
           std::equal(&rgba[i * 4], &rgba[i * 4] + bytes, &rgba[(i + run) * 4]))
      run++;
    // 0x80 | (run - 1) marks a repeated pixel, and 0 marks a raw packet of one pixel.
    s += char(run > 1 ? 0x80 | (run - 1) : 0);
    PutPixel(s, &rgba[i * 4], bits);
    i += run;
  }
  return s;
}

std::string JPEGFile(int width, int height, const std::vector<uint8_t>& rgba, int quality) {
  tjhandle jpeg = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  std::string s;
  // A pitch of 0 lets libjpeg-turbo take width * 4 as the row size. 4:4:4 keeps the colour at full
  // resolution. If compression fails, the result is an empty string.
  if (tjCompress2(jpeg, rgba.data(), width, 0, height, TJPF_RGBA, &out, &size, TJSAMP_444, quality,
                  TJFLAG_ACCURATEDCT) == 0)
    s.assign(reinterpret_cast<const char*>(out), size);
  tjFree(out);
  tjDestroy(jpeg);
  return s;
}
