// image_test.cpp -- pictures: PNG kinds decoded, recognised by content, cut into cells, masked;
// the limits at their edges and damaged files of every format.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>

#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "tests/support/bytesread.h"
#include "tests/support/peakmemory.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using Pixels = std::vector<uint8_t>;

std::shared_ptr<TImage> Decode(const std::string& png, int cw, int ch, int first, int count,
                               int flags) {
  return DecodeAnimImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), cw, ch, first,
                         count, flags);
}

// The whole picture as one cell.
std::shared_ptr<TImage> DecodeWhole(const PngDesc& desc, int flags) {
  return Decode(EncodePNG(desc), desc.width, desc.height, 0, 1, flags);
}

PngDesc Desc(int w, int h, int type, int depth, std::vector<uint16_t> samples) {
  PngDesc s;
  s.width = w;
  s.height = h;
  s.colour_type = type;
  s.bit_depth = depth;
  s.samples = std::move(samples);
  return s;
}

struct FormatCase {
  const char* name;
  PngDesc desc;
  Pixels rgba;  // as decoded, before masking
  bool alpha;   // the file carries alpha
};

std::vector<FormatCase> FormatCases() {
  std::vector<FormatCase> cases = {
      {"grey 1-bit",
       Desc(3, 1, 0, 1, {0, 1, 1}),
       {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255},
       false},
      {"grey 2-bit",
       Desc(4, 1, 0, 2, {0, 1, 2, 3}),
       {0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255},
       false},
      {"grey 4-bit",
       Desc(3, 1, 0, 4, {0, 5, 15}),
       {0, 0, 0, 255, 85, 85, 85, 255, 255, 255, 255, 255},
       false},
      {"grey 8-bit", Desc(2, 1, 0, 8, {7, 0}), {7, 7, 7, 255, 0, 0, 0, 255}, false},
      {"grey 16-bit",
       Desc(2, 1, 0, 16, {7 * 257, 200 * 257}),
       {7, 7, 7, 255, 200, 200, 200, 255},
       false},
      {"RGB 8-bit",
       Desc(2, 1, 2, 8, {10, 20, 30, 0, 0, 0}),
       {10, 20, 30, 255, 0, 0, 0, 255},
       false},
      {"RGB 16-bit",
       Desc(1, 2, 2, 16, {10 * 257, 20 * 257, 30 * 257, 0, 0, 0}),
       {10, 20, 30, 255, 0, 0, 0, 255},
       false},
      {"grey + alpha 8-bit",
       Desc(2, 1, 4, 8, {7, 255, 0, 255}),
       {7, 7, 7, 255, 0, 0, 0, 255},
       true},
      {"grey + alpha 16-bit",
       Desc(2, 1, 4, 16, {7 * 257, 65535, 0, 128 * 257}),
       {7, 7, 7, 255, 0, 0, 0, 128},
       true},
      {"RGBA 8-bit",
       Desc(2, 1, 6, 8, {1, 2, 3, 4, 0, 0, 0, 255}),
       {1, 2, 3, 4, 0, 0, 0, 255},
       true},
      {"RGBA 16-bit", Desc(1, 1, 6, 16, {257, 2 * 257, 3 * 257, 255 * 257}), {1, 2, 3, 255}, true},
  };

  FormatCase palette{"palette 2-bit",
                     Desc(3, 1, 3, 2, {2, 0, 1}),
                     {250, 251, 252, 255, 1, 2, 3, 255, 0, 0, 0, 255},
                     false};
  palette.desc.palette = {1, 2, 3, 0, 0, 0, 250, 251, 252};
  cases.push_back(palette);

  FormatCase palette_trns{"palette 8-bit with transparency",
                          Desc(3, 1, 3, 8, {0, 1, 2}),
                          {9, 9, 9, 255, 0, 0, 0, 0, 0, 0, 0, 128},
                          true};
  palette_trns.desc.palette = {9, 9, 9, 0, 0, 0, 0, 0, 0};
  palette_trns.desc.trns = {255, 0, 128};
  cases.push_back(palette_trns);

  FormatCase grey_trns{"grey with a transparent value",
                       Desc(2, 1, 0, 8, {50, 0}),
                       {50, 50, 50, 0, 0, 0, 0, 255},
                       true};
  grey_trns.desc.trns = {50};
  cases.push_back(grey_trns);

  FormatCase rgb_trns{"RGB with a transparent colour",
                      Desc(2, 1, 2, 8, {1, 2, 3, 0, 0, 0}),
                      {1, 2, 3, 0, 0, 0, 0, 255},
                      true};
  rgb_trns.desc.trns = {1, 2, 3};
  cases.push_back(rgb_trns);

  // Interlaced pictures big enough for every pass, against the colours they were written with.
  for (int type : {2, 3}) {
    FormatCase c{type == 2 ? "interlaced RGB" : "interlaced palette 4-bit",
                 Desc(9, 7, type, 8, {}),
                 {},
                 false};
    if (type == 3) {
      c.desc.bit_depth = 4;
      for (int i = 0; i < 16; i++)
        c.desc.palette.insert(c.desc.palette.end(), {uint8_t(i * 16), uint8_t(255 - i), 7});
    }
    c.desc.interlaced = true;
    for (int y = 0; y < 7; y++) {
      for (int x = 0; x < 9; x++) {
        if (type == 2) {
          c.desc.samples.insert(c.desc.samples.end(), {uint16_t(x * 20), uint16_t(y * 30), 5});
          c.rgba.insert(c.rgba.end(), {uint8_t(x * 20), uint8_t(y * 30), 5, 255});
        } else {
          const int i = (x + 3 * y) % 16;
          c.desc.samples.push_back(uint16_t(i));
          c.rgba.insert(c.rgba.end(), {uint8_t(i * 16), uint8_t(255 - i), 7, 255});
        }
      }
    }
    cases.push_back(c);
  }
  return cases;
}

TEST(Pictures, EveryKindOfPNGDecodesToRGBA) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.name);
    auto plain = DecodeWhole(c.desc, 0);
    ASSERT_TRUE(plain) << LoadError();
    ASSERT_EQ(plain->pixmaps.size(), 1u);
    EXPECT_EQ(plain->pixmaps[0]->width, c.desc.width);
    EXPECT_EQ(plain->pixmaps[0]->height, c.desc.height);
    EXPECT_EQ(plain->pixmaps[0]->pixels, c.rgba);

    // Masked: a picture with alpha keeps it; one without makes black transparent.
    auto masked = DecodeWhole(c.desc, MASKEDIMAGE);
    ASSERT_TRUE(masked);
    const Pixels& m = masked->pixmaps[0]->pixels;
    for (size_t p = 0; p < c.rgba.size(); p += 4) {
      const bool black = c.rgba[p] == 0 && c.rgba[p + 1] == 0 && c.rgba[p + 2] == 0;
      const uint8_t alpha = c.alpha ? c.rgba[p + 3] : black ? 0 : 255;
      EXPECT_EQ(m[p + 3], alpha) << "pixel " << p / 4;
      if (c.alpha || !black) {
        EXPECT_EQ(Pixels(m.begin() + p, m.begin() + p + 3),
                  Pixels(c.rgba.begin() + p, c.rgba.begin() + p + 3));
      }
    }
  }
}

// A picture without alpha from rows of RGB triples.
std::string RGB(int w, int h, std::vector<uint8_t> rgb) {
  return RGBPNG(w, h, rgb);
}

Pixels At(const TImage& image, int cell, int x, int y) {
  const TPixmap& p = *image.pixmaps[size_t(cell)];
  auto it = p.pixels.begin() + (size_t(y) * p.width + x) * 4;
  return Pixels(it, it + 4);
}

TEST(Pictures, MaskingFollowsTheNeighboursInsideTheCell) {
  const uint8_t K = 0;  // black
  struct Case {
    const char* name;
    std::string png;
    int cw, ch, cell, x, y;
    Pixels expected;
  };
  const Case cases[] = {
      {"a nearly black pixel stays opaque",
       RGB(3, 1, {K, K, K, 0, 0, 1, K, K, K}),
       3,
       1,
       0,
       1,
       0,
       {0, 0, 1, 255}},
      {"black takes the rounded-down average of its non-black neighbours",
       RGB(3, 3, {255, 0, 0, K, K, K, K, K, K,  //
                  K,   K, K, K, K, K, K, K, K,  //
                  K,   K, K, K, K, K, 0, 0, 255}),
       3,
       3,
       0,
       1,
       1,
       {127, 0, 127, 0}},
      {"an all-black cell is transparent black",
       RGB(2, 2, {K, K, K, K, K, K, K, K, K, K, K, K}),
       2,
       2,
       0,
       1,
       1,
       {0, 0, 0, 0}},
      {"neighbours are read before masking",
       RGB(3, 1, {90, 60, 30, K, K, K, K, K, K}),
       3,
       1,
       0,
       2,
       0,
       {0, 0, 0, 0}},
      {"the pixel beside a colour takes it",
       RGB(3, 1, {90, 60, 30, K, K, K, K, K, K}),
       3,
       1,
       0,
       1,
       0,
       {90, 60, 30, 0}},
      {"a corner pixel sees only its own cell",
       RGB(4, 2, {K, K, K, 200, 0, 0, K, K, K, 0, 40, 0,  //
                  K, K, K, 200, 0, 0, K, K, K, 0, 0,  80}),
       2,
       2,
       1,
       0,
       0,
       {0, 20, 40, 0}},
      {"an opaque black pixel of a picture with alpha stays opaque",
       RGBAPNG(2, 1, {0, 0, 0, 255, 9, 9, 9, 255}),
       2,
       1,
       0,
       0,
       0,
       {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto image = Decode(c.png, c.cw, c.ch, 0, c.cell + 1, MASKEDIMAGE);
    ASSERT_TRUE(image) << LoadError();
    EXPECT_EQ(At(*image, c.cell, c.x, c.y), c.expected);
  }
  // Without the masked flag black stays opaque.
  auto plain = Decode(RGB(2, 1, {0, 0, 0, 5, 5, 5}), 2, 1, 0, 1, 0);
  ASSERT_TRUE(plain);
  EXPECT_EQ(At(*plain, 0, 0, 0), (Pixels{0, 0, 0, 255}));
}

// A sheet whose 64 x 64 block (bx, by) is (bx + 1, by + 1, 50) with its top-left pixel's blue 51;
// pixels outside whole blocks are white.
std::string Sheet(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3, 255);
  for (int y = 0; y < h / 64 * 64; y++) {
    for (int x = 0; x < w / 64 * 64; x++) {
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      p[0] = uint8_t(x / 64 + 1);
      p[1] = uint8_t(y / 64 + 1);
      p[2] = x % 64 == 0 && y % 64 == 0 ? 51 : 50;
    }
  }
  return RGB(w, h, rgb);
}

// Cell n of image shows sheet block (bx, by), from its first pixel to its last.
void ExpectBlock(const TImage& image, int n, int bx, int by) {
  SCOPED_TRACE("cell " + std::to_string(n));
  EXPECT_EQ(At(image, n, 0, 0), (Pixels{uint8_t(bx + 1), uint8_t(by + 1), 51, 255}));
  EXPECT_EQ(At(image, n, 63, 63), (Pixels{uint8_t(bx + 1), uint8_t(by + 1), 50, 255}));
}

TEST(Pictures, SheetsAreCutInReadingOrder) {
  auto square = Decode(Sheet(1024, 1024), 64, 64, 0, 256, MASKEDIMAGE);
  ASSERT_TRUE(square) << LoadError();
  EXPECT_EQ(square->pixmaps.size(), 256u);
  EXPECT_EQ(ImageWidth(square), 64);
  EXPECT_EQ(ImageHeight(square), 64);
  EXPECT_EQ(square->flags, MASKEDIMAGE);
  ExpectBlock(*square, 0, 0, 0);
  ExpectBlock(*square, 15, 15, 0);
  ExpectBlock(*square, 16, 0, 1);
  ExpectBlock(*square, 255, 15, 15);

  auto wide = Decode(Sheet(2048, 512), 64, 64, 0, 256, MASKEDIMAGE);
  ASSERT_TRUE(wide) << LoadError();
  ExpectBlock(*wide, 40, 8, 1);

  // 17 whole columns; the last 12 pixel columns are never read.
  const std::string odd = Sheet(1100, 1024);
  auto oddsheet = Decode(odd, 64, 64, 0, 256, MASKEDIMAGE);
  ASSERT_TRUE(oddsheet) << LoadError();
  ExpectBlock(*oddsheet, 16, 16, 0);
  ExpectBlock(*oddsheet, 17, 0, 1);
  auto tail = Decode(odd, 64, 64, 256, 16, MASKEDIMAGE);
  ASSERT_TRUE(tail) << LoadError();
  ExpectBlock(*tail, 0, 256 % 17, 256 / 17);
  ExpectBlock(*tail, 15, 271 % 17, 271 / 17);
  EXPECT_FALSE(Decode(odd, 64, 64, 256, 17, MASKEDIMAGE));
  EXPECT_EQ(LoadError(), "holds only 272 cells of 64x64, 273 needed");

  // Each cell is a copy of its own.
  square->pixmaps[0]->pixels[0] = 99;
  EXPECT_EQ(square->pixmaps[1]->pixels[0], 2);
}

TEST(Pictures, FilesAreReadWholeAndRecognisedByContent) {
  TempDir dir;
  WriteFile("short.png", Sheet(1024, 960));
  EXPECT_FALSE(LoadAnimImage("short.png", 64, 64, 0, 256, MASKEDIMAGE));
  EXPECT_EQ(LoadError(), "holds only 240 cells of 64x64, 256 needed");

  // A PNG under another name loads; other bytes under a PNG name do not.
  WriteFile("picture.jpg", RGB(3, 2, std::vector<uint8_t>(18, 40)));
  auto picture = LoadImage("picture.jpg");
  ASSERT_TRUE(picture) << LoadError();
  EXPECT_EQ(ImageWidth(picture), 3);
  EXPECT_EQ(ImageHeight(picture), 2);
  EXPECT_EQ(picture->flags, MASKEDIMAGE | FILTEREDIMAGE);
  EXPECT_EQ(picture->pixmaps.size(), 1u);

  const std::string good = RGB(8, 8, std::vector<uint8_t>(192, 40));
  struct Bad {
    const char* file;
    std::string bytes;
    const char* why;
  };
  const Bad bad[] = {
      {"text.png", "this is not a picture", "not a picture this game can read"},
      {"empty.png", "", "not a picture this game can read"},
      {"cut.png", good.substr(0, good.size() / 2), "damaged PNG picture (file ends early)"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.file);
    WriteFile(b.file, b.bytes);
    EXPECT_FALSE(LoadImage(b.file));
    EXPECT_EQ(LoadError(), b.why);
    EXPECT_FALSE(LoadAnimImage(b.file, 4, 4, 0, 1));
    EXPECT_EQ(LoadError(), b.why);
  }
  std::string flipped = good;
  flipped[good.size() - 20] ^= 0x55;  // inside the image data: its checksum fails
  WriteFile("flipped.png", flipped);
  EXPECT_FALSE(LoadImage("flipped.png"));
  EXPECT_EQ(LoadError().rfind("damaged PNG picture (", 0), 0u) << LoadError();
  // Every row there, only the end chunk (IEND, the last 12 bytes) missing: it loads.
  WriteFile("no-end.png", good.substr(0, good.size() - 12));
  EXPECT_TRUE(LoadImage("no-end.png")) << LoadError();

  EXPECT_FALSE(LoadImage("nothing.png"));
  EXPECT_EQ(LoadError(), "file is missing");
  EXPECT_FALSE(LoadImage(dir.path()));
  EXPECT_EQ(LoadError(), "not a regular file");
  EXPECT_EQ(ImageWidth(nullptr), 0);
  EXPECT_EQ(ImageHeight(nullptr), 0);
}

// A picture file one byte over 256 MiB, a good picture at its start and a hole after: its size
// refuses it before a byte of it is read or any memory is taken for it.
TEST(Pictures, AFileAboveTheSizeLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  const long long size = (256LL << 20) + 1;
  WriteFile("big.png", RGB(8, 8, std::vector<uint8_t>(192, 40)));
  ASSERT_EQ(truncate("big.png", size), 0);
  const long long read = BytesRead(), peak = PeakMemory();
  ASSERT_GE(read, 0);
  EXPECT_FALSE(LoadImage("big.png"));
  EXPECT_EQ(LoadError(), "too large (268435457 bytes)");
  EXPECT_FALSE(LoadAnimImage("big.png", 4, 4, 0, 1));
  EXPECT_EQ(LoadError(), "too large (268435457 bytes)");
  EXPECT_LT(BytesRead() - read, 1 << 16);
  EXPECT_LT(PeakMemory() - peak, 64LL << 20);
}

// Bytes of exactly 256 MiB, a good picture at their start and zeros after (a mapping of no
// memory of its own), load; a byte more is refused by its size.
TEST(Pictures, BytesOfExactlyTheSizeLimitLoad) {
  const size_t limit = size_t(256) << 20;
  void* map = mmap(nullptr, limit + 1, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(map, MAP_FAILED);
  auto* bytes = static_cast<uint8_t*>(map);
  const std::string png = RGB(8, 8, std::vector<uint8_t>(192, 40));
  std::copy(png.begin(), png.end(), bytes);
  auto picture = DecodeImage(bytes, limit);
  ASSERT_TRUE(picture) << LoadError();
  EXPECT_EQ(ImageWidth(picture), 8);
  auto cells = DecodeAnimImage(bytes, limit, 4, 4, 0, 4);
  ASSERT_TRUE(cells) << LoadError();
  EXPECT_EQ(cells->pixmaps.size(), 4u);
  EXPECT_FALSE(DecodeImage(bytes, limit + 1));
  EXPECT_EQ(LoadError(), "too large (268435457 bytes)");
  munmap(map, limit + 1);
}

// A 16 x 8 picture: its left half black, its right half (200, 100, 50), half transparent in the
// bottom row of the right half. Blocks of 8 x 8 keep a JPEG's colours exact.
std::vector<uint8_t> Halves() {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < 8; y++) {
    for (int x = 0; x < 16; x++) {
      if (x < 8)
        rgba.insert(rgba.end(), {0, 0, 0, 255});
      else
        rgba.insert(rgba.end(), {200, 100, 50, uint8_t(y == 7 ? 128 : 255)});
    }
  }
  return rgba;
}

TEST(Pictures, EveryFormatIsReadByItsContentWhateverItsName) {
  const std::vector<uint8_t> rgba = Halves();
  std::vector<uint8_t> rgb;
  for (size_t p = 0; p < rgba.size(); p += 4)
    rgb.insert(rgb.end(), {rgba[p], rgba[p + 1], rgba[p + 2]});
  struct Case {
    const char* name;  // a name that says nothing true of the content
    std::string bytes;
    bool alpha;  // the file carries alpha
    int tolerance;
  };
  const Case cases[] = {
      {"png.bmp", RGBPNG(16, 8, rgb), false, 0},
      {"png-alpha.tga", RGBAPNG(16, 8, rgba), true, 0},
      {"bmp24.png", BMPFile(16, 8, rgba, 24), false, 0},
      {"bmp24-top-down.jpg", BMPFile(16, 8, rgba, 24, BMPFields::NONE, true), false, 0},
      {"bmp32-reserved-byte.png", BMPFile(16, 8, rgba, 32), false, 0},
      {"bmp32-alpha-mask.png", BMPFile(16, 8, rgba, 32, BMPFields::V4ALPHA), true, 0},
      // Bit fields that give no alpha: the fourth byte is none, and black is masked.
      {"bmp32-fields-without-alpha.png", BMPFile(16, 8, rgba, 32, BMPFields::V4NOALPHA), false, 0},
      // The fields after a 40-byte header, and the first pixel where a longer header's alpha
      // field would be: that pixel is no alpha field.
      {"bmp32-fields-after-the-header.png", BMPFile(16, 8, rgba, 32, BMPFields::AFTERHEADER), false,
       0},
      {"tga24.png", TGAFile(16, 8, rgba, 24, 0), false, 0},
      {"tga32-alpha.png", TGAFile(16, 8, rgba, 32, 8), true, 0},
      {"tga32-no-alpha-bits.png", TGAFile(16, 8, rgba, 32, 0), false, 0},
      {"tga-run-length.png", TGAFile(16, 8, rgba, 24, 0, true), false, 0},
      {"jpeg.png", JPEGFile(16, 8, rgba, 100), false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFile(c.name, c.bytes);
    auto plain = LoadImage(c.name, 0);
    ASSERT_TRUE(plain) << LoadError();
    ASSERT_EQ(ImageWidth(plain), 16);
    ASSERT_EQ(ImageHeight(plain), 8);
    auto masked = LoadImage(c.name, MASKEDIMAGE);
    ASSERT_TRUE(masked) << LoadError();
    const Pixels& p = plain->pixmaps[0]->pixels;
    const Pixels& m = masked->pixmaps[0]->pixels;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      SCOPED_TRACE("pixel " + std::to_string(i / 4));
      for (int k = 0; k < 3; k++) ASSERT_NEAR(p[i + k], rgba[i + k], c.tolerance);
      const bool black = rgba[i] == 0;
      // With alpha the file's own; without, opaque, and masked black transparent.
      ASSERT_EQ(p[i + 3], c.alpha ? rgba[i + 3] : 255);
      ASSERT_EQ(m[i + 3], c.alpha ? rgba[i + 3] : black ? 0 : 255);
    }
  }
}

// The JPEG with its frame header's size changed.
std::string ResizedJPEG(std::string jpeg, int width, int height) {
  const size_t sof = jpeg.find("\xFF\xC0");
  jpeg[sof + 5] = char(height >> 8);
  jpeg[sof + 6] = char(height & 0xFF);
  jpeg[sof + 7] = char(width >> 8);
  jpeg[sof + 8] = char(width & 0xFF);
  return jpeg;
}

TEST(Pictures, DamagedOrOversizedPicturesOfEveryFormatSayWhy) {
  const std::vector<uint8_t> rgba = Halves();
  const std::string bmp = BMPFile(16, 8, rgba, 24), tga = TGAFile(16, 8, rgba, 24, 0);
  const std::string jpeg = JPEGFile(16, 8, rgba);
  const std::string rletga = TGAFile(16, 8, rgba, 32, 8, true);
  std::string widebmp = bmp, hugetga = tga;
  widebmp[18] = char(0x20);  // width 20000 (0x4E20)
  widebmp[19] = char(0x4E);
  hugetga[12] = hugetga[14] = char(0x01);  // 16385 x 16385 (0x4001)
  hugetga[13] = hugetga[15] = char(0x40);
  std::string squaretga = tga;
  squaretga[12] = squaretga[14] = char(0x00);  // 8192 x 8192: within each side, too many in all
  squaretga[13] = squaretga[15] = char(0x20);
  PngDesc widepng = Desc(20000, 1, 0, 1, std::vector<uint16_t>(20000, 1));
  // Without its end chunk (the last 12 bytes), the chunk before it ends its file: without that
  // chunk's CRC, the file ends inside it.
  const std::string png = RGBAPNG(16, 8, rgba);
  struct Case {
    const char* name;
    std::string bytes;
    std::string why;  // what LoadError() begins with
  };
  const Case cases[] = {
      {"text", "just some words", "not a picture this game can read"},
      {"bmp cut short", bmp.substr(0, bmp.size() - 10), "damaged BMP picture ("},
      {"bmp header only", bmp.substr(0, 20), "damaged BMP picture (file ends early)"},
      {"bmp with its size, a byte short of its compression", bmp.substr(0, 29),
       "damaged BMP picture (file ends early)"},
      {"bmp with its size, 4 bytes short of its compression", bmp.substr(0, 26),
       "damaged BMP picture (file ends early)"},
      {"bmp 20000 wide", widebmp, "is 20000 x 8 pixels, above the limit of 16384 pixels a side"},
      {"tga cut short", tga.substr(0, tga.size() - 10), "damaged TGA picture (file ends early)"},
      {"run-length tga cut short", rletga.substr(0, rletga.size() - 2),
       "damaged TGA picture (file ends early)"},
      {"tga 16385 square", hugetga, "is 16385 x 16385 pixels, above the limit of 16384 pixels"},
      {"tga 8192 square", squaretga,
       "is 8192 x 8192 pixels, above the limit of 16777216 pixels in all"},
      {"jpeg cut short", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG picture ("},
      {"jpeg start only", "\xFF\xD8\xFF", "damaged JPEG picture ("},
      {"jpeg cut inside its pixels", jpeg.substr(0, jpeg.size() - 12),
       "damaged JPEG picture (Premature end of JPEG file)"},
      {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2),
       "damaged JPEG picture (Premature end of JPEG file)"},
      {"png without its end chunk and its last chunk's CRC", png.substr(0, png.size() - 16),
       "damaged PNG picture (file ends early)"},
      {"jpeg 60000 square", ResizedJPEG(jpeg, 60000, 60000),
       "is 60000 x 60000 pixels, above the limit of 16384 pixels a side"},
      {"png 20000 wide", EncodePNG(widepng),
       "is 20000 x 1 pixels, above the limit of 16384 pixels a side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLoadError("");
    EXPECT_FALSE(Decode(c.bytes, 1, 1, 0, 1, 0));
    EXPECT_EQ(LoadError().substr(0, c.why.size()), c.why) << LoadError();
  }
}

TEST(Pictures, CellRequestsThatCannotBeMetGiveNull) {
  const std::string png = RGB(4, 4, std::vector<uint8_t>(48, 40));
  for (auto [cw, ch, first, count] : {std::array<int, 4>{0, 4, 0, 1},
                                      {4, -1, 0, 1},
                                      {4, 4, -1, 1},
                                      {4, 4, 0, 0},
                                      {5, 4, 0, 1},
                                      {4, 4, 1, 1}}) {
    SCOPED_TRACE(std::to_string(cw) + "x" + std::to_string(ch) + " from " + std::to_string(first));
    EXPECT_FALSE(Decode(png, cw, ch, first, count, 0));
    EXPECT_FALSE(LoadError().empty());
  }
  EXPECT_TRUE(Decode(png, 2, 2, 3, 1, 0));
}

// A 24-bit run-length TGA of width x height, rows from the top, holding these packets: each a
// count byte (the top bit set for a run of one pixel, clear for so many raw pixels) and pixels.
std::string RunLengthTGA(int width, int height, const std::string& packets) {
  std::string s("\0\0\x0A\0\0\0\0\0\0\0\0\0", 12);
  s += char(width & 0xFF);
  s += char(width >> 8);
  s += char(height & 0xFF);
  s += char(height >> 8);
  s += char(24);
  s += char(0x20);
  return s + packets;
}

// Packets of both kinds and of several pixels each are walked whole: every pixel there, the
// picture loads; a packet cut anywhere, it is damaged.
TEST(Pictures, RunLengthTGAPacketsAreWalkedWhole) {
  // Blue, green, red.
  const std::string row1 = std::string("\x84\x00\x00\xC8", 4) +  // a run of 5 red
                           std::string("\x02\x00\xC8\x00\xC8\x00\x00\xFF\xFF\xFF", 10);  // 3 raw
  const std::string row2 = "\x87\x1E\x14\x0A";  // a run of 8
  const std::string tga = RunLengthTGA(8, 2, row1 + row2);
  Pixels want;
  for (int i = 0; i < 5; i++) want.insert(want.end(), {200, 0, 0, 255});
  want.insert(want.end(), {0, 200, 0, 255, 0, 0, 200, 255, 255, 255, 255, 255});
  for (int i = 0; i < 8; i++) want.insert(want.end(), {10, 20, 30, 255});
  auto whole = Decode(tga, 8, 2, 0, 1, 0);
  ASSERT_TRUE(whole) << LoadError();
  EXPECT_EQ(whole->pixmaps[0]->pixels, want);

  const size_t packets = tga.size() - row1.size() - row2.size();  // where the first begins
  struct Case {
    const char* what;
    size_t size;
  } cases[] = {
      {"inside the first run's pixel", packets + 2},
      {"after the raw packet's count", packets + 5},
      {"inside the raw packet's second pixel", packets + 9},
      {"before the raw packet's last pixel", packets + 11},
      {"between two packets", packets + row1.size()},
      {"inside the last run's pixel", tga.size() - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLoadError("");
    EXPECT_FALSE(Decode(tga.substr(0, c.size), 8, 2, 0, 1, 0));
    EXPECT_EQ(LoadError(), "damaged TGA picture (file ends early)");
  }
}

// The limits are inclusive: a picture of 16384 pixels a side, or of 16777216 in all, loads; one
// pixel more is refused by its header.
TEST(Pictures, PicturesAtTheirLimitsLoadAndOnePastIsRefused) {
  const struct {
    long long width, height;
    const char* why;
  } sizes[] = {
      {16384, 1024, ""},
      {1024, 16384, ""},
      {4096, 4096, ""},
      {16384, 1, ""},
      {16385, 1, "is 16385 x 1 pixels, above the limit of 16384 pixels a side"},
      {1, 16385, "is 1 x 16385 pixels, above the limit of 16384 pixels a side"},
      {4096, 4097, "is 4096 x 4097 pixels, above the limit of 16777216 pixels in all"},
      {16384, 1025, "is 16384 x 1025 pixels, above the limit of 16777216 pixels in all"},
  };
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    EXPECT_EQ(PictureSizeFault(size.width, size.height), size.why);
  }

  // Through the decoders: a grey PNG of 1 bit and a run-length TGA keep the files small.
  const auto greyPNG = [](int width, int height) {
    return EncodePNG(Desc(width, height, 0, 1, std::vector<uint16_t>(size_t(width) * height, 1)));
  };
  const auto flatTGA = [](int width, int height) {
    std::string packets;
    for (size_t left = size_t(width) * height; left > 0; left -= std::min<size_t>(left, 128))
      packets += std::string(1, char(0x80 | (std::min<size_t>(left, 128) - 1))) + "\x10\x20\x30";
    return RunLengthTGA(width, height, packets);
  };
  const struct {
    const char* what;
    std::string bytes;
    int width, height;
    const char* why;
  } files[] = {
      {"png of 16777216 pixels", greyPNG(4096, 4096), 4096, 4096, ""},
      {"png a row past", greyPNG(4096, 4097), 0, 0,
       "is 4096 x 4097 pixels, above the limit of 16777216 pixels in all"},
      {"tga of 16384 pixels a side", flatTGA(16384, 1024), 16384, 1024, ""},
      {"tga a column past", flatTGA(16385, 1), 0, 0,
       "is 16385 x 1 pixels, above the limit of 16384 pixels a side"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.what);
    SetLoadError("");
    auto image = DecodeImage(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), 0);
    EXPECT_EQ(LoadError(), f.why);
    EXPECT_EQ(bool(image), *f.why == '\0');
    if (!image) continue;
    EXPECT_EQ(ImageWidth(image), f.width);
    EXPECT_EQ(ImageHeight(image), f.height);
    const Pixels& p = image->pixmaps[0]->pixels;
    const Pixels last =
        f.what[0] == 'p' ? Pixels{255, 255, 255, 255} : Pixels{0x30, 0x20, 0x10, 255};
    EXPECT_EQ(Pixels(p.end() - 4, p.end()), last);
  }
}

// A PNG whose last chunk lacks its CRC is damaged, even with every row there: what is missing
// is not only its end chunk. The bytes given are part of the whole file, so a walk through the
// chunks that looked past them would find the end chunk there.
TEST(Pictures, APNGWhoseLastChunkLacksItsCRCIsDamaged) {
  const std::string png = RGB(8, 8, std::vector<uint8_t>(192, 40));
  const std::string rows = png.substr(0, png.size() - 12), end = png.substr(png.size() - 12);
  // Text chunks after the rows, their CRCs never read: one that still has more than 12 bytes
  // without its CRC, and one that has fewer.
  const std::string text = rows + std::string("\0\0\0\x0DtEXtTitle\0a title\0\0\0\0", 25) + end;
  const std::string note = rows + std::string("\0\0\0\x03tEXta\0b\0\0\0\0", 15) + end;
  const struct {
    const char* what;
    const std::string& file;
    size_t cut;       // bytes left off its end
    const char* why;  // "" when it loads
  } cases[] = {
      {"whole, with a text chunk after the rows", text, 0, ""},
      {"a text chunk after the rows without its CRC", text, 16,
       "damaged PNG picture (file ends early)"},
      {"a short text chunk after the rows without its CRC", note, 16,
       "damaged PNG picture (file ends early)"},
      {"the last chunk of rows without its CRC", png, 16, "damaged PNG picture (file ends early)"},
      {"the end chunk without its CRC", png, 4, ""},
      {"no end chunk", png, 12, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetLoadError("");
    auto image =
        DecodeImage(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size() - c.cut);
    EXPECT_EQ(bool(image), *c.why == '\0');
    EXPECT_EQ(LoadError(), c.why);
  }
}

}  // namespace
