// real_gl_test.cpp -- whole frames drawn by Mesa's software renderer in an offscreen context and
// read back: the sky, a tile where the projection puts it, and masked texels showing the sky.
#include <gtest/gtest.h>

#include <cstdlib>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "render/tpoly.h"
#include "shell/frame.h"
#include "shell/tiles.h"
#include "tests/support/freshlevel.h"
#include "tests/support/offscreen_gl.h"
#include "tests/support/pixel_near.h"
#include "tests/support/png_fixture.h"
#include "tests/support/tempdir.h"

// In the sanitizer build: Mesa's driver leaves a few small records behind, allocated from a
// module it has unloaded by the time the leak check runs, so no suppression can name it. Leak
// checking of our drawing code is done by the recording-GL tests; this binary skips it.
extern "C" int __lsan_is_turned_off() {
  return 1;
}

namespace {

// Every cell black (masked away) but cell 0: red with a black 16 x 16 hole at pixels 24 to 39.
std::string Sheet() {
  std::vector<uint8_t> rgb(1024 * 1024 * 3, 0);
  for (int y = 0; y < 64; y++) {
    for (int x = 0; x < 64; x++) {
      if (x >= 24 && x < 40 && y >= 24 && y < 40) continue;
      uint8_t* p = &rgb[(size_t(y) * 1024 + x) * 3];
      p[0] = 200;
      p[1] = 30;
      p[2] = 30;
    }
  }
  return RGBPNG(1024, 1024, rgb);
}

void Frame(OffscreenGL& gl) {
  gameframe(LevelEnd::Skip);
  gl.Present();
}

TEST(RealGL, OneFrameOfASmallLevel) {
  OffscreenGL gl;
  ASSERT_TRUE(gl.Open(1024, 768)) << gl.Error();
  InstallHeadless();
  ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
  TempDir dir;
  WriteFile("graphics/tileset2.png", Sheet());
  loadtiles();
  TPoly::Initialise();

  freshlevel();   // the ball at its start, at rest; no scroll
  map[2][3] = 1;  // flat at y 0: columns 128 to 192 (less the scroll), rows 192 to 256
  map[5][3] = 1;  // raised to y 32: rows 160 to 224
  height[5][3] = 1;

  Frame(gl);
  EXPECT_TRUE(PixelNear(gl.Pixel(600, 400), 0, 0, 0)) << "the first frame clears to black";
  EXPECT_TRUE(PixelNear(gl.Pixel(140, 200), 200, 30, 30));

  Frame(gl);  // drawn with ox -1
  const uint32_t sky[] = {gl.Pixel(600, 400), gl.Pixel(1000, 10), gl.Pixel(10, 760)};
  for (uint32_t p : sky) EXPECT_TRUE(PixelNear(p, 128, 128, 204)) << "sky";

  // The flat tile's edges, a pixel inside and a pixel outside each.
  EXPECT_TRUE(PixelNear(gl.Pixel(127, 200), 200, 30, 30));
  EXPECT_TRUE(PixelNear(gl.Pixel(126, 200), 128, 128, 204));
  EXPECT_TRUE(PixelNear(gl.Pixel(190, 200), 200, 30, 30));
  EXPECT_TRUE(PixelNear(gl.Pixel(191, 200), 128, 128, 204));
  EXPECT_TRUE(PixelNear(gl.Pixel(140, 192), 200, 30, 30));
  EXPECT_TRUE(PixelNear(gl.Pixel(140, 191), 128, 128, 204));
  EXPECT_TRUE(PixelNear(gl.Pixel(140, 255), 200, 30, 30));
  EXPECT_TRUE(PixelNear(gl.Pixel(140, 256), 128, 128, 204));
  // Its masked hole lets the sky through.
  EXPECT_TRUE(PixelNear(gl.Pixel(159, 224), 128, 128, 204));
  EXPECT_TRUE(PixelNear(gl.Pixel(159, 214), 200, 30, 30));

  // The raised tile sits 32 rows higher.
  EXPECT_TRUE(PixelNear(gl.Pixel(330, 160), 200, 30, 30));
  EXPECT_TRUE(PixelNear(gl.Pixel(330, 159), 128, 128, 204));
  EXPECT_TRUE(PixelNear(gl.Pixel(330, 223), 200, 30, 30));
  EXPECT_TRUE(PixelNear(gl.Pixel(330, 224), 128, 128, 204));
}

}  // namespace
