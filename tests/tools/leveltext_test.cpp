// leveltext_test.cpp -- reading level text, and painting it as the editor's Auto tool would:
// floors first, then blocks (whose fronts and shadows fit the finished ground), then the plain
// values.
#include <gtest/gtest.h>

#include <string>

#include "autotile/autotile.h"
#include "level/level.h"
#include "tests/support/fixednumbers.h"
#include "tools/level/leveltext.h"

namespace {

// Twelve rows of one width: walls along row 0 and row 11, grass between, then the given cells.
std::string section(int width, const std::string& extra = "") {
  std::string text = std::string(width, '#') + "\n";
  for (int z = 1; z <= 10; z++) text += std::string(width, '.') + "\n";
  text += std::string(width, '#') + "\n" + extra;
  return text;
}

std::string withcell(std::string text, int width, int x, int z, char kind) {
  text[z * (width + 1) + x] = kind;
  return text;
}

TEST(LevelText, JoinsSectionsLeftToRight) {
  std::string text = "; a comment\n" + withcell(section(3), 3, 1, 5, 'o') + "\n" +
                     withcell(section(2), 2, 0, 5, '%');
  LevelText level = parseleveltext(text, "level");
  ASSERT_EQ(level.width(), 5);
  EXPECT_EQ(level.rows[5], ".o.%.");
  EXPECT_EQ(level.rows[0], "#####");
}

TEST(LevelText, MalformedTextEndsTheToolNamingTheLine) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {withcell(section(4), 4, 2, 3, 'x'), "level:4: no cell kind is written 'x'"},
      {"....\n....\n", "level:1: a section needs 12 rows, this one has 2"},
      {withcell(section(4), 4, 4, 2, '\n').insert(13, "."),
       "level:1: the rows of a section differ"},
      {section(251), "level: the level is 251 columns wide, more than 250"},
      {"; nothing\n", "level: the level has no cells"},
  };
  for (const Case& c : cases)
    EXPECT_EXIT(parseleveltext(c.text, "level"), testing::ExitedWithCode(1), c.message);
}

class Painting : public testing::Test {
 protected:
  void SetUp() override {
    createtilematrix();
    filltilematrix();
  }
};

TEST_F(Painting, FloorsFitEachOtherAndSpecialCellsKeepTheirValues) {
  std::string text = withcell(section(8), 8, 4, 5, 'o');
  text = withcell(text, 8, 2, 3, '%');
  text = withcell(text, 8, 5, 8, '!');
  text = withcell(text, 8, 6, 2, ',');
  paintlevel(parseleveltext(text, "level"));
  EXPECT_EQ(MAPWIDTH, 8);
  EXPECT_EQ(MAPHEIGHT, 12);
  EXPECT_EQ(map[4][5], fixed::ORBTILE);
  EXPECT_EQ(map[2][3], fixed::CRUMBLETILE);
  EXPECT_EQ(map[5][8], fixed::CHANGETILE);
  // Grass joined all round (entry 17), beside the orb (open to the right), a lone stone cell.
  EXPECT_EQ(map[4][7], 18);
  EXPECT_EQ(map[3][5], 5 + 1);
  EXPECT_EQ(map[6][2], 64 + 33 + 1);
  EXPECT_EQ(height[4][0], 2);
  EXPECT_EQ(height[4][5], 0);
}

TEST_F(Painting, ABlockCastsItsShadowOnTheFinishedGround) {
  paintlevel(parseleveltext(withcell(section(8), 8, 4, 4, '#'), "level"));
  EXPECT_EQ(height[4][4], 2);
  EXPECT_EQ(front[4][4], 2);    // a lone block keeps the plain face
  EXPECT_EQ(map[4][5], 194);    // in front of it
  EXPECT_EQ(map[5][4], 183);    // beside it
  EXPECT_EQ(map[5][5], 199);    // diagonally in front
  EXPECT_EQ(map[3][4], 5 + 1);  // the grass to its left is open toward it (entry 5)
}

TEST_F(Painting, ARowOfBlocksGetsItsEnds) {
  std::string text = section(8);
  for (int x = 2; x <= 4; x++) text = withcell(text, 8, x, 6, '=');
  paintlevel(parseleveltext(text, "level"));
  EXPECT_EQ(front[2][6], 43);
  EXPECT_EQ(front[3][6], 44);
  EXPECT_EQ(front[4][6], 46);
  EXPECT_EQ(map[2][7], 194);
  EXPECT_EQ(map[3][7], 195);
}

}  // namespace
