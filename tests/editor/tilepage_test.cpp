// tilepage_test.cpp -- the tile page: its view and grid, the selected and hovered tints, picking
// with the left button, which pointer positions hover which cell, and opening and closing on T.
#include <algorithm>
#include <map>
#include <string>

#include "tests/editor/editor_fixture.h"

namespace {

const std::array<int, 4> WHITE = {255, 255, 255, 255};
const std::array<int, 4> ORANGE = {255, 200, 120, 255};
const std::array<int, 4> YELLOW = {255, 255, 100, 255};

// The quads of a pass by the sheet cell they show.
std::map<int, Quad> Page(const std::vector<GLCall>& calls = recgl::Calls()) {
  std::map<int, Quad> page;
  for (const Quad& q : Quads(calls)) EXPECT_TRUE(page.emplace(q.cell, q).second) << q.cell;
  return page;
}

class TilePage : public EditorTest {
 protected:
  // One pass with the pointer at display pixel (x, y); its quads.
  std::map<int, Quad> PassAt(int x, int y) {
    MoveTo(backend->Frames(), x, y);
    recgl::ClearCalls();
    tilepagepass();
    calls = recgl::Calls();
    Flip(-1);
    return Page(calls);
  }

  std::vector<GLCall> calls;  // the last pass's
};

TEST_F(TilePage, TheSheetAsASixteenBySixteenGridInAViewThatEndsAboveRowFifteen) {
  // The pointer over the view's right part hovers no cell.
  const std::map<int, Quad> page = PassAt(1023, 767);
  ASSERT_EQ(page.size(), size_t(TILECOUNT));
  for (const auto& [k, q] : page) {
    SCOPED_TRACE(k);
    const float x = float(k % 16 * 64), y = float(k / 16 * 64);
    const float z = 0.2f;
    EXPECT_EQ(q.corners(), (Corners{x, y, z, x + 64, y + 64, z}));
    EXPECT_EQ(q.rgba, k == 0 ? ORANGE : WHITE) << "current_tile 1 selects cell 0";
  }
  std::vector<std::string> names;
  for (const GLCall& c : calls) {
    names.push_back(c.name);
    if (c.name == "glOrtho") {
      EXPECT_EQ(c.args, (std::vector<double>{0, 1280, 960, 0, -1, 1}));
    }
    if (c.name == "glDepthFunc") {
      EXPECT_EQ(c.args[0], GL_LESS);
    }
  }
  EXPECT_EQ(names.front(), "glClear");
  EXPECT_EQ(std::count(names.begin(), names.end(), "glOrtho"), 1);
  // Row 15 lies wholly below the view's bottom edge.
  EXPECT_GE(page.at(240).at[0][1], 960.0f);
  EXPECT_TRUE(recgl::Enabled(GL_DEPTH_TEST));
  EXPECT_TRUE(recgl::Enabled(GL_BLEND));
}

TEST_F(TilePage, ThePointerHoversTheCellUnderItAndAClickThereAloneMakesAPick) {
  struct Case {
    int x, y, hovered;  // -1: none
  } cases[] = {
      {51, 0, 0},   {52, 0, 1},      {0, 51, 0},    {0, 52, 16},     {819, 0, 15},
      {820, 0, -1}, {1000, 300, -1}, {0, 767, 224}, {600, 767, 235}, {400, 500, 9 * 16 + 7},
  };
  Button(0, 1, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    current_tile = 0;  // no cell drawn selected
    const std::map<int, Quad> page = PassAt(c.x, c.y);
    for (const auto& [k, q] : page) {
      EXPECT_EQ(q.rgba, k == c.hovered ? YELLOW : WHITE) << k;
      EXPECT_EQ(q.at[0][2], k == c.hovered ? 0.0f : 0.2f) << k;
    }
    EXPECT_EQ(current_tile, c.hovered < 0 ? 0 : c.hovered + 1);
  }
}

TEST_F(TilePage, APickShowsHoveredInItsPassAndSelectedFromTheNext) {
  // The old selection before the picked cell keeps its tint in the pick's pass; one after it
  // is already plain.
  for (int old : {1, 100}) {
    SCOPED_TRACE(old);
    current_tile = old;
    Button(backend->Frames(), 1, true);
    std::map<int, Quad> page = PassAt(4 * 52, 52);  // cell 20: column 4, row 1
    EXPECT_EQ(current_tile, 21);
    EXPECT_EQ(page.at(20).rgba, YELLOW);
    EXPECT_EQ(page.at(old - 1).rgba, old - 1 < 20 ? ORANGE : WHITE);
    // Held over the selected cell: selected, never hovered, and no pick.
    page = PassAt(4 * 52, 52);
    EXPECT_EQ(page.at(20).rgba, ORANGE);
    EXPECT_EQ(page.at(20).at[0][2], 0.2f);
    EXPECT_EQ(page.at(old - 1).rgba, WHITE);
    EXPECT_EQ(current_tile, 21);
    Button(backend->Frames(), 1, false);
  }
}

TEST_F(TilePage, DraggingWithTheButtonHeldPicksEachPassesCellAndKeepsTheLast) {
  Button(0, 1, true);
  for (int column = 0; column < 6; column++) {
    PassAt(column * 52 + 1, 3 * 52);
    EXPECT_EQ(current_tile, 3 * 16 + column + 1);
  }
  Button(backend->Frames(), 1, false);
  PassAt(600, 600);
  EXPECT_EQ(current_tile, 3 * 16 + 6);
}

TEST_F(TilePage, RowFifteenCanNeverBePicked) {
  Button(0, 1, true);
  int highest = 0;
  for (int y = 700; y < 768; y += 13)
    for (int x = 0; x < 1024; x += 37) {
      PassAt(x, y);
      highest = std::max(highest, current_tile);
    }
  PassAt(1023, 767);
  EXPECT_EQ(highest, 240);
}

TEST_F(TilePage, ItStaysOpenWhileTheOpeningTHeldAndClosesAtTheEndOfThePassThatFindsItPressedAgain) {
  // Each pass asks T at its start and, after presenting its frame, again to leave: input of
  // frame n is seen by the leaving test of the pass that presents frame n.
  HideMouse();
  Press(0, KEYT);  // the press that opened it
  Release(5, KEYT);
  Tap(7, KEYT);  // pressed again and released within one query: not seen
  Press(9, KEYT);
  t_unhit = 1;
  tilepage();
  EXPECT_EQ(backend->Frames(), 9);
  EXPECT_EQ(t_unhit, 1);
  EXPECT_TRUE(backend->pointer_visible);
  ASSERT_FALSE(backend->frames.empty());
  const std::vector<GLCall>& first = backend->frames[0];
  EXPECT_EQ(first[0].name, "glDisable");
  EXPECT_EQ(first[0].args[0], GL_LIGHTING);
  for (const auto& frame : backend->frames) EXPECT_TRUE(IsTilePage(frame));
}

}  // namespace
