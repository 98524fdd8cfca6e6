// sdl_picture_test.cpp -- the picture display's drawing on real OpenGL (Mesa's software renderer
// in an offscreen context): a picture at its own size from the top-left corner, mask blended.
#include <gtest/gtest.h>

#include <memory>

#include "platform/image/image.h"
#include "platform/sdl/sdl_picture.h"
#include "tests/support/offscreen_gl.h"

// In the sanitizer build: Mesa's driver leaves a few small records behind, allocated from a
// module it has unloaded by the time the leak check runs; this binary skips leak checking.
extern "C" int __lsan_is_turned_off() {
  return 1;
}

namespace {

TEST(SdlPicture, PixelsBelowHalfAlphaAreNotDrawnAndTheRestReplace) {
  OffscreenGL gl;
  if (!gl.Open(8, 4)) GTEST_SKIP() << gl.Error();
  // One row of four pixels, blue at alphas 0, 127, 128 and 255, drawn at (1, 2).
  auto image = std::make_shared<TImage>();
  image->width = 4;
  image->height = 1;
  image->flags = AUTOIMAGEFLAGS;
  auto pixmap = std::make_shared<TPixmap>();
  pixmap->width = 4;
  pixmap->height = 1;
  for (int alpha : {0, 127, 128, 255})
    pixmap->pixels.insert(pixmap->pixels.end(), {20, 40, 220, uint8_t(alpha)});
  image->pixmaps.push_back(pixmap);

  PictureDrawer drawer;
  drawer.Open(8, 4);
  drawer.Clear(200, 0, 0);
  drawer.Draw(*image, 0, 1.0f, 2.0f, 255, 255, 255);
  // Colours only: a pixel drawn replaces the alpha there too.
  const uint32_t red = 0xC80000, blue = 0x1428DC;
  const uint32_t want[] = {red, red, red, blue, blue, red, red, red};
  for (int x = 0; x < 8; x++) {
    EXPECT_EQ(gl.Pixel(x, 2) >> 8, want[x]) << x;
    EXPECT_EQ(gl.Pixel(x, 1) >> 8, red) << x;
    EXPECT_EQ(gl.Pixel(x, 3) >> 8, red) << x;
  }
  drawer.Close();
}

}  // namespace
