// pictureload_test.cpp -- a picture loaded on a thread of its own gives what LoadImage and
// LoadAnimImage give, and its fault, without touching the caller's LoadError; the threads that
// SDL decodes on keep nothing of SDL's once they end.
#include "platform/image/pictureload.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <vector>

#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/tempdir.h"

namespace {

TEST(PictureLoad, GivesThePictureOrWhyNot) {
  TempDir dir;
  WriteFile("sheet.png", RGBPNG(128, 64, std::vector<uint8_t>(128 * 64 * 3, 90)));
  SetLoadError("untouched");

  PictureLoad whole("sheet.png", AUTOIMAGEFLAGS);
  PictureLoad cells("sheet.png", 64, 64, 0, 2, MASKEDIMAGE);
  PictureLoad missing("none.png", AUTOIMAGEFLAGS);
  PictureLoad short_of_cells("sheet.png", 64, 64, 0, 3, MASKEDIMAGE);

  std::string why;
  auto image = whole.Take(why);
  ASSERT_TRUE(image);
  EXPECT_EQ(ImageWidth(image), 128);
  EXPECT_EQ(why, "");
  image = cells.Take(why);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixmaps.size(), 2u);
  EXPECT_EQ(missing.Take(why), nullptr);
  EXPECT_EQ(why, "file is missing");
  EXPECT_EQ(missing.Path(), "none.png");
  EXPECT_EQ(short_of_cells.Take(why), nullptr);
  EXPECT_EQ(why, "holds only 2 cells of 64x64, 3 needed");
  EXPECT_EQ(LoadError(), "untouched");
}

#ifndef __SANITIZE_ADDRESS__  // which keeps the heap's books itself
TEST(PictureLoad, AThreadThatSDLDecodedOnKeepsNothingOfSDLsOnceItEnds) {
  // A damaged BMP: SDL sets its error text, kept per thread, on each load's own thread.
  TempDir dir;
  WriteFile("cut.bmp", BMPFile(64, 64, std::vector<uint8_t>(64 * 64 * 4, 200), 24).substr(0, 80));
  const auto load = [] {
    PictureLoad cut("cut.bmp", AUTOIMAGEFLAGS);
    std::string why;
    EXPECT_EQ(cut.Take(why), nullptr);
  };
  load();  // what SDL keeps once for the process
  const size_t before = mallinfo2().uordblks;
  for (int n = 0; n < 1000; n++) load();
  EXPECT_LT(mallinfo2().uordblks, before + 16 * 1024);
}
#endif

}  // namespace
