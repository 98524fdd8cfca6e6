// pictures_test.cpp -- the three generated pictures load as the game loads them and fill the
// display.
#include <gtest/gtest.h>

#include <string>

#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "tests/tools/content.h"

namespace {

TEST(Pictures, FillTheDisplayWithNothingMaskingWouldClear) {
  std::shared_ptr<TImage> pictures[3];
  const char* paths[3] = {"Graphics/intro.png", "Graphics/intro2.png", "Graphics/ending.png"};
  for (int i = 0; i < 3; i++) {
    SCOPED_TRACE(paths[i]);
    pictures[i] = LoadImage(gamefile(paths[i]));
    ASSERT_TRUE(pictures[i]) << LoadError();
    EXPECT_EQ(ImageWidth(pictures[i]), 1024);
    EXPECT_EQ(ImageHeight(pictures[i]), 768);
    // Loaded masked, a pure black pixel would turn clear and show the screen behind it.
    int clear = 0;
    const auto& px = pictures[i]->pixmaps[0]->pixels;
    for (size_t p = 3; p < px.size(); p += 4) clear += px[p] != 255;
    EXPECT_EQ(clear, 0);
  }
  // Three different screens.
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < i; j++)
      EXPECT_NE(pictures[i]->pixmaps[0]->pixels, pictures[j]->pixmaps[0]->pixels);
}

}  // namespace
