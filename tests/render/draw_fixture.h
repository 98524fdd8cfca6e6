// draw_fixture.h -- drawing tests on the recording OpenGL stand-in: a 1024 x 768 headless play
// display, a tile sheet whose cell n has the texture name 1000 + n, and the recorded calls read
// back as quads.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "level/assets.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/image/image.h"
#include "tests/support/freshlevel.h"
#include "tests/support/recording_gl.h"

constexpr int TEXTUREBASE = 1000;

// (x1, y1, z1, x2, y2, z2): a quad's first and third corners, as TexRect takes them.
using Corners = std::array<float, 6>;

struct Quad {
  int cell = -1;
  GLenum mode = 0;
  std::vector<std::array<float, 3>> at;  // corners in emitted order
  std::vector<std::array<float, 2>> uv;
  std::array<int, 4> rgba = {-1, -1, -1, -1};  // the first corner's colour
  Corners corners() const { return {at[0][0], at[0][1], at[0][2], at[2][0], at[2][1], at[2][2]}; }
};

// One thing the recorded calls did: a quad, or the depth test turned off or on.
struct Step {
  enum Kind { QUAD, DEPTHOFF, DEPTHON } kind;
  Quad quad;
};

// The steps of the given calls, by default those recorded since the last reset.
inline std::vector<Step> Steps(const std::vector<GLCall>& calls = recgl::Calls()) {
  std::vector<Step> steps;
  Quad q;
  for (const GLCall& c : calls) {
    if (c.name == "glBindTexture") {
      q = Quad{};
      q.cell = int(c.args[1]) - TEXTUREBASE;
    } else if (c.name == "glBegin") {
      q.mode = GLenum(c.args[0]);
    } else if (c.name == "glColor4ubv" && q.rgba[0] < 0) {
      q.rgba = {int(c.args[0]), int(c.args[1]), int(c.args[2]), int(c.args[3])};
    } else if (c.name == "glTexCoord2f") {
      q.uv.push_back({float(c.args[0]), float(c.args[1])});
    } else if (c.name == "glVertex3f") {
      q.at.push_back({float(c.args[0]), float(c.args[1]), float(c.args[2])});
    } else if (c.name == "glEnd") {
      steps.push_back(Step{Step::QUAD, q});
    } else if (c.name == "glDisable" && c.args[0] == GL_DEPTH_TEST) {
      steps.push_back(Step{Step::DEPTHOFF, {}});
    } else if (c.name == "glEnable" && c.args[0] == GL_DEPTH_TEST) {
      steps.push_back(Step{Step::DEPTHON, {}});
    }
  }
  return steps;
}

inline std::vector<Quad> Quads(const std::vector<GLCall>& calls = recgl::Calls()) {
  std::vector<Quad> quads;
  for (const Step& s : Steps(calls))
    if (s.kind == Step::QUAD) quads.push_back(s.quad);
  return quads;
}

inline std::vector<Quad> QuadsOfCell(int cell) {
  std::vector<Quad> out;
  for (const Quad& q : Quads())
    if (q.cell == cell) out.push_back(q);
  return out;
}

// A tile sheet of 64 x 64 cells without pixels, cell n drawn with the texture name
// TEXTUREBASE + n.
inline void StubSheet() {
  tiles = std::make_shared<TImage>();
  tiles->width = 64;
  tiles->height = 64;
  for (int n = 0; n < TILECOUNT; n++) tiles_tex[n] = TEXTUREBASE + n;
}

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadless();
    ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
    StubSheet();
    freshlevel();
    recgl::Reset();
  }
};
