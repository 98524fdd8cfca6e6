// camera_test.cpp -- the frame's camera: where world points land on the display, the state the
// frame is drawn and cleared with, and ox.
#include "render/camera.h"

#include <climits>
#include <cmath>
#include <limits>
#include <set>

#include "tests/render/draw_fixture.h"
#include "tests/support/fixednumbers.h"

namespace {

// A 4 x 4 matrix in OpenGL's column-major order: element (row r, column c) at [4 c + r].
using Matrix = std::array<double, 16>;

Matrix Identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1;
  return m;
}

Matrix Times(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int c = 0; c < 4; c++)
    for (int r = 0; r < 4; r++)
      for (int k = 0; k < 4; k++) m[4 * c + r] += a[4 * k + r] * b[4 * c + k];
  return m;
}

// The matrices glOrtho and glRotatef multiply by, as OpenGL defines them.
Matrix Ortho(const std::vector<double>& a) {
  const double l = a[0], r = a[1], b = a[2], t = a[3], n = a[4], f = a[5];
  Matrix m{};
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  m[15] = 1;
  return m;
}

Matrix Rotation(const std::vector<double>& a) {
  const double angle = a[0] * M_PI / 180, len = std::sqrt(a[1] * a[1] + a[2] * a[2] + a[3] * a[3]);
  const double x = a[1] / len, y = a[2] / len, z = a[3] / len;
  const double c = std::cos(angle), s = std::sin(angle), d = 1 - c;
  Matrix m{};
  m[0] = x * x * d + c, m[4] = x * y * d - z * s, m[8] = x * z * d + y * s;
  m[1] = y * x * d + z * s, m[5] = y * y * d + c, m[9] = y * z * d - x * s;
  m[2] = z * x * d - y * s, m[6] = z * y * d + x * s, m[10] = z * z * d + c;
  m[15] = 1;
  return m;
}

using Colour4 = std::array<double, 4>;

// The part of OpenGL's state that decides the picture, played forward through recorded calls
// from the state a fresh context has. A call it does not know is a failure: it could change the
// picture in a way the model misses.
struct GLModel {
  struct Clear {
    double mask;
    Colour4 colour;
    double depth;
  };

  GLenum mode = GL_MODELVIEW;
  Matrix projection = Identity(), modelview = Identity();
  std::set<double> enabled;
  double blendsrc = GL_ONE, blenddst = GL_ZERO, depthfunc = GL_LESS;
  Colour4 clearcolour{0, 0, 0, 0};
  double cleardepth = 1;
  std::vector<Clear> clears;

  void Play(const std::vector<GLCall>& calls) {
    for (const GLCall& c : calls) {
      const std::vector<double>& a = c.args;
      if (c.name == "glClear") {
        clears.push_back({a[0], clearcolour, cleardepth});
      } else if (c.name == "glMatrixMode") {
        ASSERT_TRUE(a[0] == GL_PROJECTION || a[0] == GL_MODELVIEW) << a[0];
        mode = GLenum(a[0]);
      } else if (c.name == "glLoadIdentity") {
        current() = Identity();
      } else if (c.name == "glOrtho") {
        current() = Times(current(), Ortho(a));
      } else if (c.name == "glRotatef") {
        current() = Times(current(), Rotation(a));
      } else if (c.name == "glClearColor") {
        clearcolour = {a[0], a[1], a[2], a[3]};
      } else if (c.name == "glClearDepth") {
        cleardepth = a[0];
      } else if (c.name == "glEnable") {
        enabled.insert(a[0]);
      } else if (c.name == "glDisable") {
        enabled.erase(a[0]);
      } else if (c.name == "glBlendFunc") {
        blendsrc = a[0];
        blenddst = a[1];
      } else if (c.name == "glDepthFunc") {
        depthfunc = a[0];
      } else {
        ADD_FAILURE() << "a call the model does not know: " << c.name;
      }
    }
  }

  Matrix& current() { return mode == GL_PROJECTION ? projection : modelview; }

  // Where world point (x, y, z) lands on a width x height display (the viewport covers it all):
  // column from the left edge, row from the top edge, depth 0 at the near plane to 1 at the far.
  std::array<double, 3> Land(double x, double y, double z, int width = 1024,
                             int height = 768) const {
    const Matrix m = Times(projection, modelview);
    double v[4];
    for (int r = 0; r < 4; r++) v[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    const double nx = v[0] / v[3], ny = v[1] / v[3], nz = v[2] / v[3];
    return {(nx + 1) / 2 * width, (1 - ny) / 2 * height, (nz + 1) / 2};
  }
};

// What a frame may have left behind: matrices, blending and depth function all unlike the
// camera's, blending and the depth test off (as the bar leaves it), other clear values.
GLModel Leftovers() {
  GLModel gl;
  Matrix junk = Identity();
  junk[0] = 3;
  junk[6] = 0.5;
  junk[13] = 7;
  gl.projection = gl.modelview = junk;
  gl.blendsrc = GL_ONE;
  gl.blenddst = GL_ONE;
  gl.depthfunc = GL_ALWAYS;
  gl.clearcolour = {0.25, 0.5, 0.75, 1};
  gl.cleardepth = 0.5;
  return gl;
}

using CameraTest = DrawTest;

TEST_F(CameraTest, AWorldPointLandsAtColumnXRow384PlusZMinusY) {
  setcamera();
  GLModel gl = Leftovers();
  gl.Play(recgl::Calls());
  EXPECT_EQ(gl.mode, GLenum(GL_MODELVIEW)) << "the drawing steps' matrix";
  EXPECT_EQ(gl.modelview, Identity()) << "world coordinates reach the projection as they are";

  // Depth 0 (near) to 1 (far) is (1 - (y + z) / 384) / 2.
  const struct {
    const char* what;
    double x, y, z, column, row, depth;
  } points[] = {
      {"top edge", 100, 0, -384, 100, 0, 1},
      {"bottom edge", 100, 0, 384, 100, 768, 0},
      {"left edge", 0, 0, 0, 0, 384, 0.5},
      {"right edge", 1024, 0, 0, 1024, 384, 0.5},
      {"raised by 32", 7, 32, 0, 7, 352, 0.4583333333333333},
      {"raised and far", 512, 64, -100, 512, 220, 0.546875},
      {"near plane, off the top", 0, 384, 0, 0, 0, 0},
      {"far plane, off the bottom", 0, -384, 0, 0, 768, 1},
      // Level cell (3, 2): its floor at rows 128 to 192, a block's top (y 64) 64 rows higher.
      {"floor, top left", 192, 0, 128 + fixed::VIEWZOFF, 192, 128, 0.8333333333333333},
      {"floor, bottom right", 256, 0, 192 + fixed::VIEWZOFF, 256, 192, 0.75},
      {"block top, top left", 192, 64, 128 + fixed::VIEWZOFF, 192, 64, 0.75},
      {"block top, bottom right", 256, 64, 192 + fixed::VIEWZOFF, 256, 128, 0.6666666666666666},
      {"sunk floor, bottom left", 192, -32, 192 + fixed::VIEWZOFF, 192, 224, 0.7916666666666666},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(p.what);
    const auto at = gl.Land(p.x, p.y, p.z);
    EXPECT_NEAR(at[0], p.column, 1e-9);
    EXPECT_NEAR(at[1], p.row, 1e-9);
    EXPECT_NEAR(at[2], p.depth, 1e-9);
  }

  // A larger y + z is nearer; equal sums tie, and GL_LESS keeps what was drawn first.
  EXPECT_LT(gl.Land(0, 10, 10)[2], gl.Land(0, 5, 10)[2]);
  EXPECT_LT(gl.Land(0, 0, 11)[2], gl.Land(0, 0, 10)[2]);
  EXPECT_NEAR(gl.Land(0, 10, 20)[2], gl.Land(0, 20, 10)[2], 1e-12);
  // Past the near or far plane a point is clipped, although its row lies on the screen.
  EXPECT_NEAR(gl.Land(0, 200, 200)[1], 384, 1e-9);
  EXPECT_LT(gl.Land(0, 200, 200)[2], 0);
  EXPECT_GT(gl.Land(0, -200, -200)[2], 1);

  // The view's half extent to the last bit: half the height times the platform's sine of 45.
  EXPECT_EQ(recgl::Named("glOrtho")[0].args[3], 271.5290039756342);
}

TEST_F(CameraTest, AnOddHeightIsHalvedInWholePixels) {
  ASSERT_TRUE(GLGraphics(1024, 767, 32, 60));
  recgl::Reset();
  setcamera();
  GLModel gl;
  gl.Play(recgl::Calls());
  // 383 units either side of the middle fill the 767 rows: 767 / 766 rows to the unit.
  EXPECT_NEAR(gl.Land(0, 0, -383, 1024, 767)[1], 0, 1e-9);
  EXPECT_NEAR(gl.Land(0, 0, 383, 1024, 767)[1], 767, 1e-9);
  EXPECT_NEAR(gl.Land(0, 383, 0, 1024, 767)[2], 0, 1e-9);
  EXPECT_EQ(recgl::Named("glOrtho")[0].args[3], 383 * std::sin(M_PI / 4));
}

TEST_F(CameraTest, ClearsWithThePreviousValuesThenSetsTheWholeFrameState) {
  setcamera();
  GLModel gl = Leftovers();
  gl.Play(recgl::Calls());
  ASSERT_EQ(gl.clears.size(), 1u);
  EXPECT_EQ(gl.clears[0].mask, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  EXPECT_EQ(gl.clears[0].colour, Leftovers().clearcolour);
  EXPECT_EQ(gl.clears[0].depth, Leftovers().cleardepth);

  // What the rest of the frame draws with, and the next frame clears with.
  EXPECT_EQ(gl.enabled, (std::set<double>{GL_BLEND, GL_DEPTH_TEST}));
  EXPECT_EQ(gl.blendsrc, GL_SRC_ALPHA);
  EXPECT_EQ(gl.blenddst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(gl.depthfunc, GL_LESS);
  EXPECT_EQ(gl.clearcolour, (Colour4{0.5f, 0.5f, 0.8f, 0}));
  EXPECT_EQ(gl.cleardepth, 1);
}

TEST_F(CameraTest, TheFirstFrameIsClearedBlackAndEveryLaterOneSkyBlue) {
  for (int frame = 0; frame < 3; frame++) setcamera();
  GLModel gl;  // a fresh context
  gl.Play(recgl::Calls());
  ASSERT_EQ(gl.clears.size(), 3u);
  const Colour4 sky{0.5f, 0.5f, 0.8f, 0};
  for (int frame = 0; frame < 3; frame++) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(gl.clears[frame].mask, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(gl.clears[frame].colour, frame == 0 ? (Colour4{0, 0, 0, 0}) : sky);
    EXPECT_EQ(gl.clears[frame].depth, 1);
  }
}

TEST_F(CameraTest, OxIsTheScrollNegatedAndTruncatedTowardZero) {
  const struct {
    float mapx;
    int ox;
  } cases[] = {
      {0.0f, 0},
      {1234.0f, -1234},
      {10.7f, -10},
      {-10.7f, 10},
      {0.5f, 0},
      {-0.5f, 0},
      {-384.0f, 384},
      {2147483520.0f, -2147483520},  // the largest float below 2^31
      {2147483648.0f, INT_MIN},
      {-2147483648.0f, INT_MAX},
      {3e9f, INT_MIN},
      {-3e9f, INT_MAX},
      {std::numeric_limits<float>::infinity(), INT_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mapx);
    mapx = c.mapx;
    EXPECT_EQ(setcamera(), c.ox);
    if (std::isnan(c.mapx)) {
      EXPECT_TRUE(std::isnan(mapx)) << "setcamera writes no global";
    } else {
      EXPECT_EQ(mapx, c.mapx) << "setcamera writes no global";
    }
  }
}

}  // namespace
