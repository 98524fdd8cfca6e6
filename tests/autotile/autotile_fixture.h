// autotile_fixture.h -- shared set-up of the autotiling tests: empty grids, the default level
// width, set 0 and a freshly filled pattern table.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "autotile/autotile.h"
#include "level/cells.h"
#include "tests/support/freshlevel.h"

class AutotileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    freshlevel();
    current_autotile = 0;
    createtilematrix();
    filltilematrix();
  }
  void TearDown() override {
    MAPWIDTH = STARTMAPWIDTH;
    current_autotile = 0;
  }
};

// The eight neighbours in reading order, as set takes them: a, b, c the row above, d and e
// left and right, f, g, h the row below.
constexpr int NEIGHBOURDX[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int NEIGHBOURDZ[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

// A set of neighbours named by their letters, "bdeg" the four edges, as a bit mask (bit 0 a).
inline int Neighbours(const std::string& letters) {
  int mask = 0;
  for (char c : letters) mask |= 1 << (c - 'a');
  return mask;
}
