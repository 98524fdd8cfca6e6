// screens_test.cpp -- the intros, the play display, the level-end test and the ending, on the
// headless backend.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "level/level.h"
#include "physics/physics.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/sound/sound.h"
#include "shell/screens.h"
#include "tests/support/game_folder.h"

namespace {

class Screens : public testing::Test {
 protected:
  Screens() : backend(InstallHeadless()) {
    WritePictures(dir.path());
    SetGraphicsDriver(PictureDriver(), GRAPHICSBACKBUFFER);
    MAPWIDTH = STARTMAPWIDTH;
    ballx = BALLSTARTX;
  }
  ~Screens() override { EndGraphics(); }

  // The picture drawn by draw number i.
  const TImage* Picture(size_t i) const { return backend.pictures.at(i).image; }

  TempDir dir;
  HeadlessBackend& backend;
};

TEST_F(Screens, FirstIntroShows251FramesWhateverIsPressedThenTheSecondOne) {
  backend.KeyTap(3, KEYSPACE);
  backend.KeyTap(100, KEYESCAPE);
  showintros();
  // The Space pressed during the first intro ends the second after its first frame.
  EXPECT_EQ(backend.Frames(), 252);
  ASSERT_EQ(backend.pictures.size(), 252u);
  for (size_t i = 1; i < 251; i++) ASSERT_EQ(Picture(i), Picture(0)) << i;
  EXPECT_NE(Picture(251), Picture(0));
  EXPECT_EQ(backend.pictures[251].presented, 251);
  EXPECT_EQ(backend.pictures[0].x, 0.0f);
  EXPECT_EQ(backend.pictures[0].y, 0.0f);
  EXPECT_EQ(backend.clears, 252);

  ASSERT_EQ(backend.opened.size(), 1u);
  const DisplayMode& m = backend.opened[0];
  EXPECT_EQ(m.width, 1024);
  EXPECT_EQ(m.height, 768);
  EXPECT_EQ(m.depth, 32);
  EXPECT_EQ(m.hz, 60);
  EXPECT_EQ(m.flags, GRAPHICSBACKBUFFER);
  EXPECT_FALSE(m.opengl);
  EXPECT_FALSE(backend.pointer_visible);
}

TEST_F(Screens, SecondIntroWaitsForAPressMadeAfterTheDisplayOpened) {
  backend.KeyTap(0, KEYSPACE);  // before the display opened: lost
  backend.KeyPress(400, KEYSPACE);
  showintros();
  EXPECT_EQ(backend.Frames(), 400);
}

TEST_F(Screens, KeysOfTheIntrosAreForgottenByThePlayDisplay) {
  backend.KeyTap(10, KEYESCAPE);
  backend.KeyPress(20, KEYSPACE);  // held on into play
  backend.KeyTap(251, KEYESCAPE);
  showintros();
  uint32_t before = backend.clock_ms;
  openplaydisplay();
  EXPECT_GE(backend.clock_ms - before, 50u);
  EXPECT_EQ(backend.closed, 1);
  ASSERT_EQ(backend.opened.size(), 2u);
  const DisplayMode& m = backend.opened[1];
  EXPECT_EQ(m.width, 1024);
  EXPECT_EQ(m.height, 768);
  EXPECT_EQ(m.depth, 32);
  EXPECT_EQ(m.hz, 60);
  EXPECT_EQ(m.flags, GRAPHICSBACKBUFFER | GRAPHICSDEPTHBUFFER);
  EXPECT_TRUE(m.opengl);
  EXPECT_EQ(GraphicsWidth(), 1024);
  EXPECT_EQ(KeyHit(KEYESCAPE), 0);
  EXPECT_EQ(KeyDown(KEYSPACE), 0);
}

TEST_F(Screens, APictureThatCannotBeLoadedEndsTheProgramNamingIt) {
  const char* pictures[] = {"Graphics/intro.png", "Graphics/intro2.png"};
  for (const char* name : pictures) {
    std::remove(dir.file(name).c_str());
    backend.KeyTap(1, KEYSPACE);
    EXPECT_EXIT(showintros(), testing::ExitedWithCode(255),
                std::string("^") + name + ": [^\n]+\n$");
    WritePictures(dir.path());
  }
  std::remove(dir.file("Graphics/ending.png").c_str());
  EXPECT_EXIT(showending(), testing::ExitedWithCode(255), "^Graphics/ending.png: [^\n]+\n$");
}

TEST_F(Screens, ADisplayThatCannotBeOpenedEndsTheProgram) {
  backend.fail_display = true;
  EXPECT_EXIT(showintros(), testing::ExitedWithCode(255), "^Couldn't open [^\n]*display[^\n]*\n$");
  EXPECT_EXIT(openplaydisplay(), testing::ExitedWithCode(255),
              "^Couldn't open [^\n]*OpenGL display\n$");
}

// What the backend saw, reported by the last exit step of a process that ends.
HeadlessBackend* reporting = nullptr;
void ReportAtExit() {
  const HeadlessBackend& b = *reporting;
  const DisplayMode& m = b.opened.back();
  std::fprintf(stderr, "frames %d displays %zu closed %d clock %u last %dx%dx%d@%d flags %d %s %s",
               b.Frames(), b.opened.size(), b.closed, b.clock_ms, m.width, m.height, m.depth, m.hz,
               m.flags, m.opengl ? "opengl" : "picture",
               b.pointer_visible ? "pointer" : "nopointer");
}

// The displays opened and the pointer, at the end of a process that ends.
void ReportDisplaysAtExit() {
  std::fprintf(stderr, "displays %zu %s", reporting->opened.size(),
               reporting->pointer_visible ? "pointer" : "nopointer");
}

TEST_F(Screens, TheFirstIntrosFaultShowsOnceTheDisplayIsOpenAndThePointerHidden) {
  // The picture decodes while the display opens; what is wrong with it is said only after.
  const struct {
    const char* name;
    const char* content;  // nullptr: no file
    const char* why;
  } faults[] = {
      {"missing", nullptr, "file is missing"},
      {"not a picture", "this is no picture", "not a picture this game can read"},
      {"a PNG cut after its signature", "\x89PNG\r\n\x1a\n",
       "damaged PNG picture \\(file ends early\\)"},
  };
  const std::string intro = dir.file("Graphics/intro.png");
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    std::remove(intro.c_str());
    if (fault.content) WriteFile(intro, fault.content);
    EXPECT_EXIT(
        {
          reporting = &backend;
          backend.at_shutdown = ReportDisplaysAtExit;
          showintros();
        },
        testing::ExitedWithCode(255),
        std::string("^Graphics/intro.png: ") + fault.why + "\ndisplays 1 nopointer$");
    // A display that cannot open is the fault said, whatever the picture.
    backend.fail_display = true;
    EXPECT_EXIT(showintros(), testing::ExitedWithCode(255),
                "^Couldn't open [^\n]*display[^\n]*\n$");
    backend.fail_display = false;
  }
}

TEST_F(Screens, TheLevelEndsOnlyPastTwelveShortOfTheLastColumn) {
  struct Case {
    int mapwidth;
    float ballx;
    bool ends;
  };
  const float above = std::nextafter(12788.0f, 13000.0f);  // 12788.0009765625
  const Case cases[] = {
      {200, 12788.0f, false},
      {200, above, true},
      {16, 1012.0f, false},
      {16, std::nextafter(1012.0f, 2000.0f), true},
      {250, 15988.0f, false},
      {3, 200.0f, true},  // the start position already lies past a 3-column level's end
      {std::numeric_limits<int>::max(), std::numeric_limits<float>::max(), true},
      {std::numeric_limits<int>::max(), 1e10f, false},
  };
  // A level that does not end leaves checklevelend, which then exits with status 3.
  backend.KeyPress(2, KEYSPACE);
  for (const Case& c : cases) {
    MAPWIDTH = c.mapwidth;
    ballx = c.ballx;
    EXPECT_EXIT(
        {
          checklevelend();
          std::exit(3);
        },
        testing::ExitedWithCode(c.ends ? 0 : 3), "")
        << c.mapwidth << " " << c.ballx;
  }
}

TEST_F(Screens, TheEndingNeedsSpaceDownAfterAFrameAndPressedSinceItOpened) {
  ASSERT_TRUE(GLGraphics(1024, 768, 32, 60, GRAPHICSBACKBUFFER | GRAPHICSDEPTHBUFFER));
  // The display started the sound output's opening thread; it ends before the fork, since a
  // child forked beside a live thread gets a leak checker's warning on its stderr.
  WaitForSoundDevice();
  ShowMouse();
  // Space held since before the level's end; a tap between two tests; Escape.
  backend.KeyPress(0, KEYSPACE);
  EXPECT_EQ(KeyDown(KEYSPACE), 1);
  backend.KeyTap(2, KEYSPACE);
  backend.KeyTap(3, KEYESCAPE);
  backend.KeyRelease(4, KEYSPACE);
  backend.KeyPress(6, KEYSPACE);
  // Space is down after frame 6 only. The play display's last frame is never presented; the
  // 50 ms wait and six frames of 16 ms pass on the headless clock; a picture display with the
  // picture driver's flags, the pointer hidden, closed by the way out like the play display
  // before it. Only the child that ends reports at its end.
  EXPECT_EXIT(
      {
        reporting = &backend;
        backend.at_shutdown = ReportAtExit;
        showending();
      },
      testing::ExitedWithCode(0),
      "^frames 6 displays 2 closed 2 clock 1146 last 1024x768x32@60 flags 2 picture "
      "nopointer$");
}

}  // namespace
