// mouseinput_test.cpp -- the editor's input step: the status text, the keys that cycle the paint
// height, the mode and the autotile set, saving with 0, and the pointer cell.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "mapfile/mapfile.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/fixednumbers.h"
#include "tests/support/tempdir.h"

namespace {

using InputStep = EditorTest;

std::vector<std::string> Lines(const std::vector<GLCall>& calls = recgl::Calls()) {
  std::vector<std::string> lines;
  for (const DrawnText& t : DrawnTexts(calls))
    lines.push_back(t.text + " @" + std::to_string(t.x) + "," + std::to_string(t.y));
  return lines;
}

TEST_F(InputStep, TheFourStatusLinesWithTheInitialValues) {
  mouseinput();
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "Height:   [SPACE] 1 @40,40",
                         "Mode:     [CTRL]  Auto @40,60",
                         "Autotile: [SHIFT] 0 @320,40",
                         "Save: [0] @320,60",
                     }));
}

TEST_F(InputStep, TheStatusLinesShowTheValuesAndTheAutotileSetOnlyInAuto) {
  struct Case {
    int mode, height, set;
    std::vector<std::string> lines;
  } cases[] = {
      {0,
       2,
       1,
       {"Height:   [SPACE] 2 @40,40", "Mode:     [CTRL]  Auto @40,60",
        "Autotile: [SHIFT] 1 @320,40", "Save: [0] @320,60"}},
      {1,
       0,
       1,
       {"Height:   [SPACE] 0 @40,40", "Mode:     [CTRL]  Manual @40,60", "Tilepage: [T] @320,40",
        "Save: [0] @320,60"}},
      {2,
       1,
       0,
       {"Height:   [SPACE] 1 @40,40", "Mode:     [CTRL]  Front @40,60", "Tilepage: [T] @320,40",
        "Save: [0] @320,60"}},
      {3,
       1,
       0,
       {"Height:   [SPACE] 1 @40,40", "Mode:     [CTRL]  Blocked @40,60", "Tilepage: [T] @320,40",
        "Save: [0] @320,60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    mode = c.mode;
    current_height = c.height;
    current_autotile = c.set;
    recgl::ClearCalls();
    mouseinput();
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(InputStep, EachKeyStepsItsValueOnceAPassHoweverOftenPressedAndShowsItAtOnce) {
  // Three presses of each before the first pass; then one press a pass; then Space held.
  for (int k = 0; k < 3; k++) {
    Tap(0, KEYSPACE);
    Tap(0, KEYLCONTROL);
    Tap(0, KEYLSHIFT);
  }
  for (int pass = 1; pass <= 4; pass++) {
    Tap(pass, KEYSPACE);
    Tap(pass, KEYLCONTROL);
    Tap(pass, KEYLSHIFT);
  }
  Press(5, KEYSPACE);
  const int heights[] = {2, 0, 1, 2, 0, 1, 1, 1};
  const int modes[] = {1, 2, 3, 0, 1, 1, 1, 1};
  const int sets[] = {1, 0, 1, 0, 1, 1, 1, 1};
  for (int pass = 0; pass < 8; pass++) {
    SCOPED_TRACE(pass);
    recgl::ClearCalls();
    mouseinput();
    EXPECT_EQ(current_height, heights[pass]);
    EXPECT_EQ(mode, modes[pass]);
    EXPECT_EQ(current_autotile, sets[pass]);
    EXPECT_EQ(Lines()[0], "Height:   [SPACE] " + std::to_string(heights[pass]) + " @40,40");
    Flip(-1);
  }
}

TEST_F(InputStep, AModeChangedInAPassPaintsInThatPass) {
  MoveTo(0, 100, 100);
  Button(0, 1, true);
  Tap(0, KEYLCONTROL);
  current_tile = 77;
  mouseinput();
  EXPECT_EQ(mode, fixed::MANUALMODE);
  EXPECT_EQ(map[1][1], 77);
  EXPECT_EQ(height[1][1], 1);
}

class Saving : public InputStep {
 protected:
  TempDir dir;
};

TEST_F(Saving, TheDigit0SavesTheGridsAsTheyStoodBeforeThePassPaintedAndOnceForManyPresses) {
  ASSERT_EQ(mkdir("maps", 0755), 0);
  ASSERT_EQ(mkdir("maps/1", 0755), 0);
  MAPWIDTH = 30;
  MAPHEIGHT = 12;
  map[5][4] = 77;
  height[5][4] = 2;
  front[29][11] = 300;
  mode = fixed::BLOCKEDMODE;
  MoveTo(0, 2 * 64 + 10, 3 * 64 + 10);
  Button(0, 1, true);
  for (int k = 0; k < 3; k++) Tap(0, KEY0);
  mouseinput();
  EXPECT_EQ(blocked[2][3], 1);

  const std::string saved = ReadFile("maps/1/map1.map");
  ASSERT_EQ(saved.size(), 1024u + 6 * 30 * 12 + 1);
  creategrids();
  MAPWIDTH = MAPHEIGHT = 0;
  loadmap();
  EXPECT_EQ(MAPWIDTH, 30);
  EXPECT_EQ(MAPHEIGHT, 12);
  EXPECT_EQ(map[5][4], 77);
  EXPECT_EQ(height[5][4], 2);
  EXPECT_EQ(front[29][11], 300);
  EXPECT_EQ(blocked[2][3], 0) << "saved after this pass's painting";

  // The other presses were counted with the first: the next pass saves nothing.
  ASSERT_EQ(std::remove("maps/1/map1.map"), 0);
  Flip(-1);
  mouseinput();
  EXPECT_FALSE(FileExists("maps/1/map1.map"));
}

// For a death test's child: one pass, then exit 0 when the editor went on with the failure kept.
void PassAndGoOn() {
  mouseinput();
  std::exit(save_failure == "Couldn't write the map!" ? 0 : 1);
}

TEST_F(Saving, AFailedSaveKeepsTheEditsAndShowsItsLineUntilTheNextPressSavesThem) {
  // No map folder: the line goes to standard error and the pass goes on.
  Tap(0, KEY0);
  EXPECT_EXIT(PassAndGoOn(), testing::ExitedWithCode(0), "^Couldn't write the map!\n$");
  if (HasFailure()) return;

  MAPWIDTH = 30;
  MAPHEIGHT = 12;
  mode = MANUALMODE;
  current_tile = 77;
  MoveTo(0, 2 * 64 + 10, 3 * 64 + 10);
  Button(0, 1, true);
  mouseinput();
  EXPECT_EQ(map[2][3], 77) << "the pass painted after the failed save";
  EXPECT_FALSE(FileExists("maps"));
  const std::vector<std::string> failed = {
      "Height:   [SPACE] 1 @40,40", "Mode:     [CTRL]  Manual @40,60", "Tilepage: [T] @320,40",
      "Save: [0] @320,60",          "Couldn't write the map! @320,80",
  };
  EXPECT_EQ(Lines(), failed);

  // Shown pass after pass until a save succeeds.
  Button(1, 1, false);
  Flip(-1);
  recgl::ClearCalls();
  mouseinput();
  EXPECT_EQ(Lines(), failed);

  // The next press saves every edit kept in memory, and the line goes.
  ASSERT_EQ(mkdir("maps", 0755), 0);
  ASSERT_EQ(mkdir("maps/1", 0755), 0);
  Tap(2, KEY0);
  Flip(-1);
  recgl::ClearCalls();
  mouseinput();
  EXPECT_EQ(save_failure, "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Height:   [SPACE] 1 @40,40",
                                               "Mode:     [CTRL]  Manual @40,60",
                                               "Tilepage: [T] @320,40", "Save: [0] @320,60"}));
  creategrids();
  loadmap();
  EXPECT_EQ(MAPWIDTH, 30);
  EXPECT_EQ(map[2][3], 77);
}

TEST_F(InputStep, ThePointerCellIsClampedToTheLevelsColumnsAndTheGridsRows) {
  // rows is MAPHEIGHT: the row's limit is the grid's last row, 11, however few rows the level has.
  struct Case {
    int mousex, mousey;
    float mapx;
    int width, rows;
    int x, z;
  } cases[] = {
      {0, 0, 0, 200, 12, 0, 0},
      {1023, 767, 0, 200, 12, 15, 11},
      {63, 64, 0, 200, 12, 0, 1},         // a cell's last pixel, the next row's first
      {128, 320, 64, 200, 12, 3, 5},      // exactly 64 k with the scroll
      {127, 319, 64, 200, 12, 2, 4},      // one short of it
      {100, 10, -200, 200, 12, 0, 0},     // left of the first column through a negative scroll
      {1023, 0, 11776, 200, 12, 199, 0},  // the last column's last pixel
      {500, 0, 20000, 200, 12, 199, 0},   // past the level's end
      {1000, 0, 0, 10, 12, 9, 0},         // past a short level's end
      {1000, 0, 0, 0, 12, 0, 0},          // a level without columns
      {0, 800, 0, 200, 12, 0, 11},        // below row 11
      {0, -5, 0, 200, 12, 0, 0},          // above the display
      {0, -100, 0, 200, 12, 0, 0},
      {10, 4 * 64, 0, 200, 4, 0, 4},  // the first row past a level of 4 rows
      {10, 9 * 64 + 63, 0, 200, 4, 0, 9},
      {10, 767, 0, 200, 4, 0, 11},
      {10, 900, 0, 200, 4, 0, 11},  // below the display
      {70, 11 * 64, 0, 200, 1, 1, 11},
      {70, 5 * 64, 0, 200, 0, 1, 5},  // a level without rows
      {70, 11 * 64 - 1, 0, 200, 11, 1, 10},
      {70, 11 * 64, 0, 200, 11, 1, 11},
  };
  mode = fixed::BLOCKEDMODE;
  Button(0, 1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mousex) + ", " + std::to_string(c.mousey) + " at mapx " +
                 std::to_string(c.mapx) + ", " + std::to_string(c.rows) + " rows");
    creategrids();
    MAPWIDTH = c.width;
    MAPHEIGHT = c.rows;
    mapx = c.mapx;
    MoveTo(0, c.mousex, c.mousey);
    mouseinput();
    int painted = 0;
    for (int x = 0; x < 250; x++)
      for (int z = 0; z < 12; z++) painted += blocked[x][z];
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(blocked[c.x][c.z], 1);
  }
}

TEST_F(InputStep, AClickWhileScrollingPaintsTheCellOneColumnOnFromTheOneDrawn) {
  map[1][1] = 5;
  mode = fixed::BLOCKEDMODE;
  MoveTo(0, 100, 100);
  Button(0, 1, true);
  Press(0, KEYRIGHT);
  editpass();
  // Drawn at the scroll before the key, painted at the scroll after it.
  const std::vector<Quad> drawn = QuadsOfCell(4);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].at[0][0], 64.0f);
  EXPECT_EQ(mapx, 64.0f);
  EXPECT_EQ(blocked[2][1], 1);
  EXPECT_EQ(blocked[1][1], 0);

  Release(0, KEYRIGHT);
  Press(0, KEYLEFT);
  blocked[2][1] = 0;
  editpass();
  editpass();
  EXPECT_EQ(mapx, -64.0f);
  EXPECT_EQ(blocked[0][1], 1);
}

}  // namespace
