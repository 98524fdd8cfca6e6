// projection_test.cpp -- the projection class and the four-corner quad.
#include "render/projection.h"

#include "platform/input.h"
#include "tests/render/draw_fixture.h"

namespace {

using Args = std::vector<double>;
using ProjectionTest = DrawTest;

// Initialise sets world_pitch's tilt, not its angle argument, into the projection: glRotatef takes
// -70 from world_pitch while p->angle stays 30. The list below is the whole recording, in order;
// glOrtho with top 0 and bottom 768 puts row 0 at the top, and for depth 500 the near and far
// planes are -1000 and 500.
TEST_F(ProjectionTest, SetLoadsATopLeftProjectionTiltedByWorldPitch) {
  world_pitch = -70.0f;
  auto p = ProjectionMatrix::Initialise(1024, 768, 500, 30, 2);
  EXPECT_EQ(p->width, 1024);
  EXPECT_EQ(p->height, 768);
  EXPECT_EQ(p->depth, 500);
  EXPECT_EQ(p->angle, 30);
  EXPECT_EQ(p->Scale, 2);
  const std::vector<std::pair<std::string, Args>> expected = {
      {"glMatrixMode", {GL_PROJECTION}},
      {"glLoadIdentity", {}},
      {"glOrtho", {0, 1024, 768, 0, -1000, 500}},
      {"glRotatef", {-70, 1, 0, 0}},
      {"glClearColor", {0, 0, 0, 0}},
      {"glClearDepth", {1}},
      {"glDisable", {GL_DEPTH_TEST}},
      {"glDepthFunc", {GL_LESS}},
      {"glShadeModel", {GL_SMOOTH}},
      {"glMatrixMode", {GL_MODELVIEW}},
  };
  // The size check stops the comparison early so a short recording cannot index past expected;
  // check runs again after Rotate against the same list.
  auto check = [&] {
    const auto& calls = recgl::Calls();
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); i++) {
      EXPECT_EQ(calls[i].name, expected[i].first) << i;
      EXPECT_EQ(calls[i].args, expected[i].second) << calls[i].name;
    }
  };
  check();
  // Rotate keeps the angle but sets the very same projection.
  recgl::Reset();
  // Rotate stores 80 as the angle, yet the recorded glRotatef still carries world_pitch's -70.
  p->Rotate(80);
  EXPECT_EQ(p->angle, 80);
  check();
  // Free and Flip(1) both return 0.
  EXPECT_EQ(ProjectionMatrix::Free(p), 0);
  EXPECT_EQ(p->Flip(1), 0);
}

TEST_F(ProjectionTest, TranslateMouseScalesThePointer) {
  // The projection is 2048 x 384 on the fixture's 1024 x 768 display, so the pointer at (1023,
  // 767) maps to x 1023 * 2 = 2046 and y 767 * 384 / 768.
  auto p = ProjectionMatrix::Initialise(2048, 384, 0, 0, 1);
  auto& backend = static_cast<HeadlessBackend&>(CurrentBackend());
  backend.MouseMove(0, 1023, 767);
  float x = 0, y = 0;
  p->TranslateMouse(x, y);
  EXPECT_EQ(x, 2046.0f);
  EXPECT_EQ(y, 767.0f / 768.0f * 384.0f);
}

TEST_F(ProjectionTest, TexPolyDrawsTheCellOnceOverFourCorners) {
  // Only the first eight floats, four (x, y) pairs, become vertices, each at z 0; the trailing
  // 999s never reach a vertex.
  const float xy[10] = {1, 2, 30, 4, 50, 60, 7, 80, 999, 999};
  TexPoly(tiles, 12, xy, colour::def(255, 200, 120), 1.0f);
  const auto quads = Quads();
  ASSERT_EQ(quads.size(), 1u);
  using P = std::array<float, 3>;
  using T = std::array<float, 2>;
  EXPECT_EQ(quads[0].cell, 12);
  EXPECT_EQ(quads[0].at, (std::vector<P>{{1, 2, 0}, {30, 4, 0}, {50, 60, 0}, {7, 80, 0}}));
  EXPECT_EQ(quads[0].uv, (std::vector<T>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  // Alpha 1.0 reaches the colour call as 255.
  EXPECT_EQ(recgl::Named("glColor4ubv")[0].args, (Args{255, 200, 120, 255}));
}

}  // namespace
