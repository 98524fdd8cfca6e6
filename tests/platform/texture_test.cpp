// texture_test.cpp -- textures from pixel buffers, seen through the recording OpenGL stand-in.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/image/image.h"
#include "platform/image/texture.h"
#include "tests/support/recording_gl.h"

namespace {

// The pixmap is 4 bytes per pixel. Each byte is i * 7 cut to 8 bits, so neighbouring bytes differ
// and any reordering of the texels fails the comparison.
std::shared_ptr<TPixmap> Pixmap(int w, int h) {
  auto p = std::make_shared<TPixmap>();
  p->width = w;
  p->height = h;
  for (int i = 0; i < w * h * 4; i++) p->pixels.push_back(uint8_t(i * 7));
  return p;
}

TEST(Textures, OneLevelUploadedWithTheStateRestored) {
  recgl::Reset();
  // Three names are taken, one is left bound and the row length is set to 17. The upload must put
  // that state back, and its own texture gets the next name, 4.
  GLuint earlier[3];
  glGenTextures(3, earlier);
  glBindTexture(GL_TEXTURE_2D, earlier[1]);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 17);
  // The setup calls are dropped from the record, so only the upload's own calls are compared.
  recgl::ClearCalls();

  auto cell = Pixmap(64, 64);
  const int name = GLTexFromPixmap(cell, 0);
  EXPECT_EQ(name, 4);
  EXPECT_EQ(recgl::BoundTexture2D(), earlier[1]);

  // The two glGetIntegerv calls read the bound texture and row length that the last two calls
  // restore.
  const std::vector<std::string> names = {"glGetIntegerv", "glGetIntegerv", "glGenTextures",
                                          "glBindTexture", "glPixelStorei", "glTexImage2D",
                                          "glPixelStorei", "glBindTexture"};
  EXPECT_EQ(recgl::Names(), names);
  const auto& calls = recgl::Calls();
  ASSERT_EQ(calls.size(), names.size());
  EXPECT_EQ(calls[3].args, (std::vector<double>{GL_TEXTURE_2D, 4}));
  // The row length is set to the pixmap's width, 64.
  EXPECT_EQ(calls[4].args, (std::vector<double>{GL_UNPACK_ROW_LENGTH, 64}));
  EXPECT_EQ(calls[5].args, (std::vector<double>{GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA,
                                                GL_UNSIGNED_BYTE}));
  EXPECT_EQ(calls[5].texels, cell->pixels);
  EXPECT_EQ(calls[6].args, (std::vector<double>{GL_UNPACK_ROW_LENGTH, 17}));
  EXPECT_EQ(calls[7].args, (std::vector<double>{GL_TEXTURE_2D, double(earlier[1])}));
}

TEST(Textures, MipmapsOnRequestAndNothingForAnEmptyPixmap) {
  recgl::Reset();
  GLTexFromPixmap(Pixmap(4, 2), 1);
  std::vector<std::vector<double>> levels;
  for (const GLCall& c : recgl::Named("glTexImage2D"))
    levels.push_back({c.args[1], c.args[3], c.args[4]});
  // Each level halves both sides but stops at 1. A 4x2 image gives levels 4x2, 2x1 and 1x1.
  EXPECT_EQ(levels, (std::vector<std::vector<double>>{{0, 4, 2}, {1, 2, 1}, {2, 1, 1}}));

  recgl::Reset();
  // A null or zero-sized pixmap returns 0 without making any GL call.
  EXPECT_EQ(GLTexFromPixmap(nullptr, 0), 0);
  EXPECT_EQ(GLTexFromPixmap(std::make_shared<TPixmap>(), 0), 0);
  EXPECT_TRUE(recgl::Calls().empty());
}

}  // namespace
