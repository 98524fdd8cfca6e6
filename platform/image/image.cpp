// image.cpp -- pictures: files read whole, recognised by content, cut into cells and masked.
#include "platform/image/image.h"

#include <cstring>

#include "platform/files/bank.h"
#include "platform/image/bmp.h"
#include "platform/image/jpeg.h"
#include "platform/image/png.h"
#include "platform/image/tga.h"
#include "platform/loaderror.h"
#include "platform/signals.h"

namespace {

using Decoder = bool (*)(const uint8_t*, size_t, TPixmap&, bool&, std::string&);
using Recogniser = bool (*)(const uint8_t*, size_t);

// The loaders, in the order they are tried; TGA has no signature and comes last. BMP and TGA
// are decoded by SDL.
const struct {
  // Only the bytes' start is looked at, and the first loader whose recogniser accepts them
  // decides: if its decoder then fails, no later loader is tried.
  Recogniser recognises;
  Decoder decode;
  // True for the decoders that call SDL; DecodesWithSdl answers from this without decoding
  // anything.
  bool sdl;
} loaders[] = {
    {IsPNG, DecodePNG, false},
    {IsBMP, DecodeBMP, true},
    {IsJPEG, DecodeJPEG, false},
    {IsTGA, DecodeTGA, true},
};

// Decodes a picture of a kind we know, recognised by its content. A picture without alpha comes
// out opaque, whatever its decoder left in the alpha bytes.
bool Decode(const uint8_t* bytes, size_t size, TPixmap& sheet, bool& alpha) {
  // Bytes handed straight to DecodeImage or DecodeAnimImage meet the same byte limit as files;
  // both sides are cast to unsigned long long so the comparison mixes no signed and unsigned
  // types.
  if (static_cast<unsigned long long>(size) > static_cast<unsigned long long>(MAXPICTUREBYTES)) {
    SetLoadError("too large (" + std::to_string(size) + " bytes)");
    return false;
  }
  for (const auto& loader : loaders) {
    if (!loader.recognises(bytes, size)) continue;
    std::string why;
    // The decoder's why becomes the load error as it stands, for example "damaged PNG picture
    // (file ends early)".
    if (!loader.decode(bytes, size, sheet, alpha, why)) {
      SetLoadError(why);
      return false;
    }
    // The loop starts at 3, the alpha byte of pixel 0, and steps one pixel at a time, so a
    // decoder's leftover fourth bytes (such as a 32-bit BMP's unused byte) cannot hide the
    // picture.
    if (!alpha)
      for (size_t p = 3; p < sheet.pixels.size(); p += 4) sheet.pixels[p] = 255;
    return true;
  }
  // Reached only when no recogniser, TGA's included, accepted the bytes.
  SetLoadError(NOTAPICTURE);
  return false;
}

// In a picture without alpha, black becomes transparent: a black pixel takes alpha 0 and the
// average colour (rounded down) of its non-black neighbours inside the cell, read from the cell
// as it was before masking; every other pixel is opaque.
void MaskCell(TPixmap& cell) {
  const int w = cell.width, h = cell.height;
  // Neighbours are read from this copy: a black pixel already given its neighbours' colour must
  // still count as black for the pixels after it.
  const std::vector<uint8_t> before = cell.pixels;
  auto black = [&](int x, int y) {
    const uint8_t* p = &before[(size_t(y) * w + x) * 4];
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
  };
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      uint8_t* out = &cell.pixels[(size_t(y) * w + x) * 4];
      if (!black(x, y)) {
        out[3] = 255;
        continue;
      }
      // The 3x3 window includes the pixel itself, which is skipped as black. Example: neighbours
      // (200,0,0) and (101,0,0) give count 2 and red 301 / 2 = 150.
      unsigned sum[3] = {0, 0, 0}, count = 0;
      for (int ny = y - 1; ny <= y + 1; ny++) {
        for (int nx = x - 1; nx <= x + 1; nx++) {
          if (nx < 0 || ny < 0 || nx >= w || ny >= h || black(nx, ny)) continue;
          const uint8_t* p = &before[(size_t(ny) * w + nx) * 4];
          for (int c = 0; c < 3; c++) sum[c] += p[c];
          count++;
        }
      }
      // A black pixel with only black neighbours or the cell's edge around it keeps (0,0,0); count
      // 0 avoids dividing by zero.
      for (int c = 0; c < 3; c++) out[c] = uint8_t(count ? sum[c] / count : 0);
      out[3] = 0;
    }
  }
}

// A copy of the cellwidth x cellheight block of sheet whose top-left pixel is (left, top).
std::shared_ptr<TPixmap> CutCell(const TPixmap& sheet, int left, int top, int cellwidth,
                                 int cellheight) {
  // The caller must keep the block inside the sheet; nothing here checks the bounds.
  auto cell = std::make_shared<TPixmap>();
  cell->width = cellwidth;
  cell->height = cellheight;
  cell->pixels.resize(size_t(cellwidth) * cellheight * 4);
  const size_t row = size_t(cellwidth) * 4;
  for (int y = 0; y < cellheight; y++) {
    // Offsets are worked out in size_t, so a row index times a sheet width of up to 16384 cannot
    // overflow int.
    const uint8_t* from = &sheet.pixels[((size_t(top) + y) * sheet.width + left) * 4];
    std::memcpy(&cell->pixels[size_t(y) * row], from, row);
  }
  return cell;
}

// AUTOIMAGEFLAGS (-1) becomes MASKEDIMAGE | FILTEREDIMAGE, that is 3; any other value, 0 included,
// is kept as given.
int ResolveFlags(int flags) {
  return flags == AUTOIMAGEFLAGS ? MASKEDIMAGE | FILTEREDIMAGE : flags;
}

std::shared_ptr<TImage> DecodeCells(const uint8_t* bytes, size_t size, int cellwidth,
                                    int cellheight, int first, int count, int flags) {
  TPixmap sheet;
  bool alpha = false;
  // The picture is decoded before the cell arguments are checked, so a damaged file reports its
  // own fault even when the arguments are also wrong.
  if (!Decode(bytes, size, sheet, alpha)) return nullptr;
  if (cellwidth <= 0 || cellheight <= 0 || first < 0 || count <= 0) {
    SetLoadError("cannot be cut into " + std::to_string(count) + " cells of " +
                 std::to_string(cellwidth) + "x" + std::to_string(cellheight));
    return nullptr;
  }
  // Integer division drops partly covered cells: a 100x50 sheet with 32x32 cells has 3 columns and
  // 1 row, so 3 cells.
  const int columns = sheet.width / cellwidth;
  const int64_t cells = int64_t(columns) * (sheet.height / cellheight);
  // In 64 bits, so that first + count near INT_MAX cannot wrap to a small number that passes the
  // check.
  const int64_t needed = int64_t(first) + count;
  if (cells < needed) {
    SetLoadError("holds only " + std::to_string(cells) + " cells of " + std::to_string(cellwidth) +
                 "x" + std::to_string(cellheight) + ", " + std::to_string(needed) + " needed");
    return nullptr;
  }
  auto image = std::make_shared<TImage>();
  image->width = cellwidth;
  image->height = cellheight;
  image->flags = ResolveFlags(flags);
  // A picture with alpha is never masked, whatever the flags say.
  const bool mask = !alpha && (image->flags & MASKEDIMAGE) != 0;
  image->pixmaps.reserve(size_t(count));
  for (int k = 0; k < count; k++) {
    // Looked at before each cell; the cells cut so far are dropped with the image.
    if (WayOutStops()) {
      SetLoadError("interrupted");
      return nullptr;
    }
    // Cells are numbered in reading order: with 3 columns, n = 4 lies at column 1, row 1.
    const int n = first + k;
    auto cell = CutCell(sheet, (n % columns) * cellwidth, (n / columns) * cellheight, cellwidth,
                        cellheight);
    if (mask) MaskCell(*cell);
    image->pixmaps.push_back(std::move(cell));
  }
  return image;
}

// The decoded sheet itself becomes the only pixmap, masked in place and not copied.
std::shared_ptr<TImage> DecodeWhole(const uint8_t* bytes, size_t size, int flags) {
  auto sheet = std::make_shared<TPixmap>();
  bool alpha = false;
  if (!Decode(bytes, size, *sheet, alpha)) return nullptr;
  auto image = std::make_shared<TImage>();
  image->width = sheet->width;
  image->height = sheet->height;
  image->flags = ResolveFlags(flags);
  if (!alpha && (image->flags & MASKEDIMAGE) != 0) MaskCell(*sheet);
  image->pixmaps.push_back(std::move(sheet));
  return image;
}

}  // namespace

std::shared_ptr<TImage> DecodeAnimImage(const uint8_t* bytes, size_t size, int cellwidth,
                                        int cellheight, int first, int count, int flags) {
  return OutOfMemoryFails(
      [&] { return DecodeCells(bytes, size, cellwidth, cellheight, first, count, flags); });
}

std::string PictureSizeFault(long long width, long long height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  // The sides are checked first, which keeps width * height at most 2^28, well inside long long;
  // 16384 x 16384 passes that test but fails the pixel count.
  if (width > MAXPICTURESIDE || height > MAXPICTURESIDE)
    return "is " + size + ", above the limit of " + std::to_string(MAXPICTURESIDE) +
           " pixels a side";
  if (width * height > MAXPICTUREPIXELS)
    return "is " + size + ", above the limit of " + std::to_string(MAXPICTUREPIXELS) +
           " pixels in all";
  return "";
}

bool DecodesWithSdl(const uint8_t* bytes, size_t size) {
  // Follows the same limit and loader order as Decode, so the answer names the decoder Decode
  // would call; bytes Decode refuses by size get false.
  if (static_cast<unsigned long long>(size) > static_cast<unsigned long long>(MAXPICTUREBYTES))
    return false;
  for (const auto& loader : loaders)
    if (loader.recognises(bytes, size)) return loader.sdl;
  return false;
}

std::shared_ptr<TImage> DecodeImage(const uint8_t* bytes, size_t size, int flags) {
  return OutOfMemoryFails([&] { return DecodeWhole(bytes, size, flags); });
}

std::shared_ptr<TImage> LoadImage(const std::string& path, int flags) {
  std::shared_ptr<TBank> bank = LoadBank(path, MAXPICTUREBYTES);
  if (!bank) return nullptr;
  return DecodeImage(bank->Data(), static_cast<size_t>(bank->Size()), flags);
}

std::shared_ptr<TImage> LoadAnimImage(const std::string& path, int cellwidth, int cellheight,
                                      int first, int count, int flags) {
  std::shared_ptr<TBank> bank = LoadBank(path, MAXPICTUREBYTES);
  if (!bank) return nullptr;
  const uint8_t* bytes = bank->Data();
  size_t size = static_cast<size_t>(bank->Size());
  return DecodeAnimImage(bytes, size, cellwidth, cellheight, first, count, flags);
}

int ImageWidth(const std::shared_ptr<TImage>& image) {
  // A null image gives 0 for both sizes.
  return image ? image->width : 0;
}

int ImageHeight(const std::shared_ptr<TImage>& image) {
  return image ? image->height : 0;
}
