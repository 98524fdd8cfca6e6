// tiles_test.cpp -- the tile sheet and its 256 textures.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <set>

#include "level/assets.h"
#include "platform/image/image.h"
#include "shell/tiles.h"
#include "tests/support/png_fixture.h"
#include "tests/support/recording_gl.h"
#include "tests/support/tempdir.h"

namespace {

// A sheet of w x h whose pixel (x, y) is (x, y, cell mod 256) with cells read row by row; cell
// 0 black, so masking shows.
std::string Sheet(int w, int h) {
  std::vector<uint8_t> rgb(size_t(w) * h * 3, 0);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const int cell = (y / 64) * (w / 64) + x / 64;
      uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
      if (cell == 0) continue;
      p[0] = uint8_t(x);
      p[1] = uint8_t(y);
      p[2] = uint8_t(cell);
    }
  }
  return RGBPNG(w, h, rgb);
}

TEST(TileSheet, LoadsMaskedCellsAndMakesOneTextureEach) {
  TempDir dir;
  WriteFile("graphics/tileset2.png", Sheet(1024, 1024));
  recgl::Reset();
  loadtiles();

  ASSERT_TRUE(tiles);
  EXPECT_EQ(ImageWidth(tiles), 64);
  EXPECT_EQ(ImageHeight(tiles), 64);
  EXPECT_EQ(tiles->flags, MASKEDIMAGE);
  ASSERT_EQ(tiles->pixmaps.size(), 256u);
  EXPECT_EQ(tiles->pixmaps[0]->pixels[3], 0) << "cell 0 is black, so masked";
  EXPECT_EQ(tiles->pixmaps[255]->pixels[2], 255) << "cell 255 is the bottom-right one";

  std::set<int> names(tiles_tex, tiles_tex + 256);
  EXPECT_EQ(names.size(), 256u);
  EXPECT_EQ(names.count(0), 0u);
  EXPECT_EQ(recgl::BoundTexture2D(), 0u);

  // Cell n's pixels went to the texture named tiles_tex[n], in cell order.
  const auto uploads = recgl::Named("glTexImage2D");
  const auto binds = recgl::Named("glBindTexture");
  ASSERT_EQ(uploads.size(), 256u);
  for (int n : {0, 1, 17, 255}) {
    EXPECT_EQ(uploads[size_t(n)].texels, tiles->pixmaps[size_t(n)]->pixels) << n;
    EXPECT_EQ(binds[size_t(2 * n)].args[1], tiles_tex[n]) << n;
  }
  EXPECT_TRUE(recgl::Named("glTexParameteri").empty());
}

TEST(TileSheet, ASheetThatCannotServeEndsTheProgramNamingIt) {
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    const char* message;
  };
  const Case cases[] = {
      {"missing", "", "^graphics/tileset2.png: file is missing\n$"},
      {"not a PNG", "GIF89a", "^graphics/tileset2.png: not a picture this game can read\n$"},
      {"240 cells", Sheet(1024, 960),
       "^graphics/tileset2.png: holds only 240 cells of 64x64, 256 needed\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.bytes.empty()) WriteFile("graphics/tileset2.png", c.bytes);
    EXPECT_EXIT(loadtiles(), testing::ExitedWithCode(255), c.message);
  }
}

}  // namespace
