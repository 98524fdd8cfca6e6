// camera_test.cpp -- the frame's camera: calls, projection and ox.
#include <climits>
#include <cmath>

#include "render/camera.h"
#include "tests/render/draw_fixture.h"

namespace {

using Args = std::vector<double>;
using CameraTest = DrawTest;

TEST_F(CameraTest, SetsTheWholeFrameStateInOrder) {
  const double h = 384 * std::sin(M_PI / 4);
  setcamera();
  const std::vector<std::pair<std::string, Args>> expected = {
      {"glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}},
      {"glMatrixMode", {GL_PROJECTION}},
      {"glLoadIdentity", {}},
      {"glOrtho", {0, 1024, -h, h, -h, h}},
      {"glRotatef", {45, 1, 0, 0}},
      {"glClearColor", {0.5f, 0.5f, 0.8f, 0}},
      {"glClearDepth", {1}},
      {"glEnable", {GL_BLEND}},
      {"glBlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}},
      {"glEnable", {GL_DEPTH_TEST}},
      {"glDepthFunc", {GL_LESS}},
      {"glMatrixMode", {GL_MODELVIEW}},
      {"glLoadIdentity", {}},
  };
  const auto& calls = recgl::Calls();
  ASSERT_EQ(calls.size(), expected.size());
  for (size_t i = 0; i < calls.size(); i++) {
    EXPECT_EQ(calls[i].name, expected[i].first) << i;
    EXPECT_EQ(calls[i].args, expected[i].second) << calls[i].name;
  }
  EXPECT_EQ(calls[3].args[3], 271.5290039756342);

  // An odd height is halved in whole pixels first.
  ASSERT_TRUE(GLGraphics(1024, 767, 32, 60));
  recgl::Reset();
  setcamera();
  EXPECT_EQ(recgl::Named("glOrtho")[0].args[3], 383 * std::sin(M_PI / 4));
}

TEST_F(CameraTest, OxIsTheScrollNegatedAndTruncated) {
  const struct {
    float mapx;
    int ox;
  } cases[] = {{0.0f, 0},      {1234.0f, -1234}, {10.7f, -10},    {-10.7f, 10},
               {-384.0f, 384}, {3e9f, INT_MIN},  {-3e9f, INT_MAX}};
  for (const auto& c : cases) {
    mapx = c.mapx;
    EXPECT_EQ(setcamera(), c.ox) << c.mapx;
    EXPECT_EQ(mapx, c.mapx) << "setcamera writes no global";
  }
}

// Where the projection of the recorded calls puts a world point: screen column, row from the
// top, and depth 0 (near) to 1 (far).
std::array<double, 3> Project(double x, double y, double z) {
  const Args o = recgl::Named("glOrtho")[0].args;
  const double a = recgl::Named("glRotatef")[0].args[0] * M_PI / 180;
  const double ry = y * std::cos(a) - z * std::sin(a);
  const double rz = y * std::sin(a) + z * std::cos(a);
  const double nx = (2 * x - (o[1] + o[0])) / (o[1] - o[0]);
  const double ny = (2 * ry - (o[3] + o[2])) / (o[3] - o[2]);
  const double nz = (-2 * rz - (o[5] + o[4])) / (o[5] - o[4]);
  return {(nx + 1) / 2 * 1024, (1 - ny) / 2 * 768, (nz + 1) / 2};
}

TEST_F(CameraTest, AWorldPointLandsAtColumnXRow384PlusZMinusY) {
  setcamera();
  const struct {
    double x, y, z, column, row;
  } points[] = {{100, 0, -384, 100, 0},
                {100, 0, 384, 100, 768},
                {7, 32, 0, 7, 352},
                {512, 64, -100, 512, 220}};
  for (const auto& p : points) {
    const auto s = Project(p.x, p.y, p.z);
    EXPECT_NEAR(s[0], p.column, 1e-9);
    EXPECT_NEAR(s[1], p.row, 1e-9);
  }
  // Nearer with larger y + z; clipped past 384 although the row lies on the screen.
  EXPECT_LT(Project(0, 10, 10)[2], Project(0, 5, 10)[2]);
  EXPECT_NEAR(Project(0, 200, 200)[2], -1.0 / 48, 1e-9);
}

}  // namespace
