// edit_test.cpp -- the editor's loop and map view: the pass's order and state, the squares of
// the map and the blocked hatch, scrolling and tilting, the T edge across the tile page, leaving
// with E, and a whole editing session saved and read back.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "mapfile/mapfile.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/fixednumbers.h"
#include "tests/support/tempdir.h"

namespace {

using Editor = EditorTest;

std::vector<std::string> Names(const std::vector<GLCall>& calls) {
  std::vector<std::string> names;
  for (const GLCall& c : calls) names.push_back(c.name);
  return names;
}

bool SameCalls(const std::vector<GLCall>& a, const std::vector<GLCall>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].name != b[i].name || a[i].args != b[i].args || a[i].texels != b[i].texels)
      return false;
  return true;
}

// What the first use of the editor finds: mode "Auto", paint height 1, tile 1, T not yet seen
// released, autotile set 0 of 2, and a tilt of -70 degrees.
TEST(EditorStart, TheProgramLoadsTheEditorsStateAtItsStartValues) {
  EXPECT_EQ(EDITORATLOAD.mode, 0);
  EXPECT_EQ(EDITORATLOAD.current_height, 1);
  EXPECT_EQ(EDITORATLOAD.current_tile, 1);
  EXPECT_EQ(EDITORATLOAD.t_unhit, 0);
  EXPECT_EQ(EDITORATLOAD.current_autotile, 0);
  EXPECT_EQ(EDITORATLOAD.autotiles, 2);
  EXPECT_EQ(EDITORATLOAD.world_pitch, -70.0f);
}

TEST_F(Editor, EPressedBeforeEntryStillRunsOneWholePassThenTheAttemptRestartsWithTheEditsKept) {
  map[3][2] = 9;
  mapx = 500;
  ballx = 900;
  ballyv = 3;
  orbs = 5;
  falling = 1;
  state[4][4] = fixed::CRUMBLED;
  timer[4][4] = 50;
  world_pitch = -10;
  mode = fixed::BLOCKEDMODE;
  MoveTo(0, 600, 10);
  Button(0, 1, true);
  EditUntil(0);

  ASSERT_EQ(backend->Frames(), 1);
  ASSERT_EQ(backend->frames.size(), 1u);
  EXPECT_EQ(DrawnTexts(backend->frames[0]).size(), 4u);
  EXPECT_EQ(blocked[(600 + 500) / 64][0], 1) << "the pass painted";
  EXPECT_EQ(map[3][2], 9);
  EXPECT_EQ(mapx, 0.0f);
  EXPECT_EQ(ballx, 200.0f);
  EXPECT_EQ(ballyv, 0.0f);
  EXPECT_EQ(orbs, 0);
  EXPECT_EQ(falling, 0);
  EXPECT_EQ(state[4][4], 0);
  EXPECT_EQ(timer[4][4], 0);
  EXPECT_EQ(world_pitch, -10.0f);
  EXPECT_EQ(mode, fixed::BLOCKEDMODE);
}

TEST_F(Editor, EHeldCountsOnceAndEndsTheLoopAfterThePassThatPresentedItsFrame) {
  Press(3, KEYE);
  EXPECT_EQ(edit(), 0);
  EXPECT_EQ(backend->Frames(), 3);
}

TEST_F(Editor, EachPassClearsFirstThenSetsItsViewAndState) {
  map[0][0] = 1;
  EditUntil(2);
  for (const auto& frame : backend->frames) {
    const std::vector<std::string> names = Names(frame);
    const std::vector<std::string> head(names.begin(), names.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string>{"glClear", "glMatrixMode", "glLoadIdentity",
                                              "glOrtho", "glClearColor", "glClearDepth",
                                              "glDisable", "glEnable", "glBlendFunc", "glFrontFace",
                                              "glMatrixMode", "glLoadIdentity"}));
    EXPECT_EQ(frame[0].args[0], double(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(frame[1].args[0], GL_PROJECTION);
    EXPECT_EQ(frame[3].args, (std::vector<double>{0, 1024, 768, 0, -1, 1}));
    EXPECT_EQ(frame[4].args,
              (std::vector<double>{192.0f / 255.0f, 225.0f / 255.0f, 44.0f / 255.0f, 0}));
    EXPECT_EQ(frame[5].args[0], 1.0);
    EXPECT_EQ(frame[6].args[0], GL_DEPTH_TEST);
    EXPECT_EQ(frame[7].args[0], GL_BLEND);
    EXPECT_EQ(frame[8].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(frame[9].args[0], GL_CW);
    EXPECT_EQ(frame[10].args[0], GL_MODELVIEW);
    // The status text comes after the map.
    EXPECT_EQ(Quads(frame).size(), 1u);
    EXPECT_EQ(DrawnTexts(frame).size(), 4u);
    EXPECT_LT(std::find(names.begin(), names.end(), "glEnd") - names.begin(),
              std::find(names.begin(), names.end(), "glWindowPos2i") - names.begin());
  }
}

TEST_F(Editor, EachCellsTileFillsItsSquareAndOnlySquaresOverTheDisplayAreDrawn) {
  map[0][0] = 1;
  map[5][11] = 256;  // the sheet's last cell, on the last row
  map[6][3] = 257;   // no sheet cell: nothing
  map[15][0] = 2;    // the last column on the display
  map[16][0] = 3;    // just off it
  map[199][4] = 4;   // the level's last column
  map[200][4] = 5;   // past it
  editpass();
  std::vector<Quad> quads = Quads();
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].cell, 0);
  EXPECT_EQ(quads[0].corners(), (Corners{0, 0, 0, 64, 64, 0}));
  EXPECT_EQ(quads[0].uv, (std::vector<std::array<float, 2>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ(quads[0].rgba, (std::array<int, 4>{255, 255, 255, 255}));
  EXPECT_EQ(quads[1].cell, 255);
  EXPECT_EQ(quads[1].corners(), (Corners{320, 704, 0, 384, 768, 0}));
  EXPECT_EQ(quads[2].cell, 1);
  EXPECT_EQ(quads[2].corners(), (Corners{960, 0, 0, 1024, 64, 0}));

  // Scrolled half a cell: seventeen columns reach the display, the first half off its left.
  for (int x = 0; x < 20; x++) map[x][1] = 7;
  mapx = 32;
  recgl::ClearCalls();
  drawmapview();
  EXPECT_EQ(QuadsOfCell(6).size(), 17u);
  EXPECT_EQ(QuadsOfCell(6)[0].at[0][0], -32.0f);

  // At the level's end: column 199 is the last drawn, 200 is not.
  mapx = 199 * 64 - 512;
  recgl::ClearCalls();
  drawmapview();
  ASSERT_EQ(QuadsOfCell(3).size(), 1u);
  EXPECT_EQ(QuadsOfCell(3)[0].at[0][0], 512.0f);
  EXPECT_TRUE(QuadsOfCell(4).empty());
}

TEST_F(Editor, AllTwelveRowsAreDrawnHoweverFewRowsTheLevelHas) {
  for (int z = 0; z < 12; z++) map[2][z] = uint16_t(10 + z);
  for (int rows : {0, 1, 4, 11, 12}) {
    SCOPED_TRACE(std::to_string(rows) + " rows");
    MAPHEIGHT = rows;
    recgl::ClearCalls();
    drawmapview();
    const std::vector<Quad> quads = Quads();
    ASSERT_EQ(quads.size(), 12u);
    for (int z = 0; z < 12; z++) {
      EXPECT_EQ(quads[z].cell, 9 + z);
      EXPECT_EQ(quads[z].corners(), (Corners{128, float(64 * z), 0, 192, float(64 * z + 64), 0}));
    }
  }
}

TEST_F(Editor, TheHatchLiesOverABlockedCellsTileOnlyInModeBlocked) {
  map[2][2] = 5;
  blocked[2][2] = 1;
  blocked[3][2] = 1;  // no tile: the hatch alone
  map[4][2] = 5;
  blocked[4][2] = 2;  // not 1: no hatch
  map[5][2] = 5;
  for (int m = 0; m < MODECOUNT; m++) {
    SCOPED_TRACE(m);
    mode = m;
    recgl::ClearCalls();
    drawmapview();
    const std::vector<Quad> quads = Quads();
    const std::vector<Quad> hatches = QuadsOfCell(fixed::BLOCKEDCELL);
    if (m != fixed::BLOCKEDMODE) {
      EXPECT_TRUE(hatches.empty());
      continue;
    }
    ASSERT_EQ(hatches.size(), 2u);
    EXPECT_EQ(hatches[0].corners(), (Corners{128, 128, -0.1f, 192, 192, -0.1f}));
    EXPECT_EQ(hatches[1].corners(), (Corners{192, 128, -0.1f, 256, 192, -0.1f}));
    EXPECT_EQ(hatches[0].rgba, (std::array<int, 4>{255, 255, 255, 255}));
    // Right after its own cell's tile.
    ASSERT_EQ(quads.size(), 5u);
    EXPECT_EQ(quads[0].cell, 4);
    EXPECT_EQ(quads[1].cell, fixed::BLOCKEDCELL);
    EXPECT_EQ(quads[2].cell, fixed::BLOCKEDCELL);
    EXPECT_FALSE(recgl::Enabled(GL_DEPTH_TEST));
  }
}

TEST_F(Editor, HeldArrowsScrollAndTiltEveryPassWithoutLimitAndTheTiltChangesNoPicture) {
  map[0][0] = 1;
  Press(0, KEYLEFT);
  Press(0, KEYDOWN);
  Release(3, KEYLEFT);  // reaches the pass that presents frame 4
  Press(5, KEYRIGHT);
  Press(5, KEYLEFT);  // both: no scroll
  Press(5, KEYUP);
  EditUntil(7);
  EXPECT_EQ(mapx, 0.0f) << "reset on leaving";

  ASSERT_EQ(backend->frames.size(), 7u);
  // Frame k is drawn with the scroll of the k passes before it.
  const float column0[] = {0, 64, 128, 192, 192, 192, 192};
  for (int k = 0; k < 7; k++) {
    SCOPED_TRACE(k);
    const std::vector<Quad> q = Quads(backend->frames[k]);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].at[0][0], column0[k]);
  }
  // The tilt moved in every pass and the pictures of passes 4 to 6 are the same.
  float pitch = -70.0f;
  for (int k = 0; k < 7; k++) {
    pitch = pitch - 0.6f;
    if (k >= 5) pitch = pitch + 0.6f;
  }
  EXPECT_EQ(world_pitch, pitch);
  EXPECT_TRUE(SameCalls(backend->frames[4], backend->frames[5]));
  EXPECT_TRUE(SameCalls(backend->frames[5], backend->frames[6]));
}

TEST_F(Editor, AnEmptyLevelShowsTheClearColourAndTheStatusTextAlone) {
  EditUntil(2);
  ASSERT_EQ(backend->frames.size(), 2u);
  EXPECT_TRUE(Quads(backend->frames[1]).empty());
  EXPECT_EQ(DrawnTexts(backend->frames[1]).size(), 4u);
}

TEST_F(Editor, TOpensThePageOnAFreshPressAndItsCloserNeverReopensIt) {
  MoveTo(0, 1000, 700);  // over no cell of the page
  Press(0, KEYT);        // held on entry: t_unhit is 0 since program load
  Release(2, KEYT);
  Press(4, KEYT);    // opens the page in the pass that presents frame 5
  Tap(6, KEYSPACE);  // counted while the page is open
  Release(7, KEYT);
  Press(9, KEYT);  // closes it after frame 9; still held afterwards
  Release(12, KEYT);
  Press(14, KEYT);  // opens it again
  Tap(16, KEYE);    // while it is open
  Release(17, KEYT);
  Press(19, KEYT);
  EXPECT_EQ(edit(), 0);

  // The pass that closed the page went on to its text and its presentation, then left.
  EXPECT_EQ(backend->Frames(), 20);
  ASSERT_EQ(backend->frames.size(), 20u);
  for (int k = 0; k < 20; k++) {
    const bool page = (k >= 4 && k <= 8) || (k >= 14 && k <= 18);
    EXPECT_EQ(IsTilePage(backend->frames[k]), page) << k;
  }
  // Its first opening shows the tile the program starts with, cell 0, selected.
  const std::vector<Quad> page = Quads(backend->frames[4]);
  ASSERT_EQ(page.size(), 256u);
  for (const Quad& q : page) {
    EXPECT_EQ(q.rgba, q.cell == 0 ? (std::array<int, 4>{255, 200, 120, 255})
                                  : (std::array<int, 4>{255, 255, 255, 255}))
        << q.cell;
  }
  // After the page: this pass's text still shows the old height; the next pass takes the
  // press made while the page was open.
  ASSERT_EQ(DrawnTexts(backend->frames[9]).size(), 4u);
  EXPECT_EQ(DrawnTexts(backend->frames[9])[0].text, "Height:   [SPACE] 1");
  EXPECT_EQ(DrawnTexts(backend->frames[10])[0].text, "Height:   [SPACE] 2");
  EXPECT_EQ(t_unhit, 0);
  EXPECT_TRUE(backend->pointer_visible) << "the page showed the pointer and nothing hid it";
}

TEST_F(Editor, AnEditingSessionSavedWithTheDigit0IsReadBackAsTheSameGrids) {
  TempDir dir;
  ASSERT_EQ(mkdir("maps", 0755), 0);
  ASSERT_EQ(mkdir("maps/1", 0755), 0);
  MAPWIDTH = 40;
  for (int x = 0; x < 40; x++) map[x][11] = 65;  // a stone row to fit against
  // "Auto": a stroke over three cells, then two cells at height 2 in set 1.
  MoveTo(0, 3 * 64 + 5, 2 * 64 + 5);
  Button(0, 1, true);
  MoveTo(2, 4 * 64 + 5, 2 * 64 + 5);
  MoveTo(4, 5 * 64 + 5, 3 * 64 + 5);
  Button(6, 1, false);
  Tap(6, KEYSPACE);
  Tap(6, KEYLSHIFT);
  MoveTo(7, 10 * 64 + 5, 10 * 64 + 5);
  Button(7, 1, true);
  MoveTo(8, 11 * 64 + 5, 10 * 64 + 5);
  Button(9, 1, false);
  // "Manual": a picked tile; "Blocked": a flag; the right button in "Auto" again.
  Tap(9, KEYLCONTROL);
  current_tile = 150;
  MoveTo(10, 20 * 64 + 5, 7 * 64 + 5);
  Button(10, 1, true);
  Button(11, 1, false);
  Tap(11, KEYLCONTROL);  // "Front"; presses of one pass would count once
  Tap(12, KEYLCONTROL);
  Button(12, 1, true);
  Button(13, 1, false);
  Tap(13, KEYLCONTROL);
  MoveTo(14, 4 * 64 + 5, 2 * 64 + 5);
  Button(14, 2, true);
  Button(15, 2, false);
  Tap(16, KEY0);
  EditUntil(17);

  EXPECT_EQ(height[10][10], 2);
  EXPECT_EQ((map[10][10] - 1) / 64, 1);
  EXPECT_EQ(map[20][7], 150);
  EXPECT_EQ(blocked[20][7], 1);
  EXPECT_EQ(map[4][2], fixed::ERASETILE);
  uint16_t m[GRIDWIDTH][GRIDHEIGHT], f[GRIDWIDTH][GRIDHEIGHT];
  uint8_t h[GRIDWIDTH][GRIDHEIGHT], b[GRIDWIDTH][GRIDHEIGHT];
  std::memcpy(m, map, sizeof m);
  std::memcpy(f, front, sizeof f);
  std::memcpy(h, height, sizeof h);
  std::memcpy(b, blocked, sizeof b);

  creategrids();
  MAPWIDTH = MAPHEIGHT = 0;
  loadmap();
  EXPECT_EQ(MAPWIDTH, 40);
  EXPECT_EQ(MAPHEIGHT, 12);
  EXPECT_EQ(std::memcmp(m, map, sizeof m), 0);
  EXPECT_EQ(std::memcmp(f, front, sizeof f), 0);
  EXPECT_EQ(std::memcmp(h, height, sizeof h), 0);
  EXPECT_EQ(std::memcmp(b, blocked, sizeof b), 0);
}

}  // namespace
