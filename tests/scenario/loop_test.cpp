// loop_test.cpp -- main from start-up to its end: the start-up's displays and sounds, the order
// of its steps, the Escape test around the frames, the order of the steps within a frame (a death
// frame draws the map at the old scroll and the ball restarted), held arrow keys steering the ball
// over its bounces, the level's end and the run-once entry.
//
// main runs once per process, so every case runs it in a child process, which writes what it
// saw into a report file for the test to read.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "autotile/autotile.h"
#include "level/assets.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/system.h"
#include "render/bar.h"
#include "render/world.h"
#include "shell/shell.h"
#include "tests/support/ballmodel.h"
#include "tests/support/fixednumbers.h"
#include "tests/support/game_folder.h"
#include "tests/support/recording_gl.h"

namespace {

constexpr int INTROS = 252;  // 251 frames of the first intro, one of the second

// What one presented game frame drew.
struct Frame {
  bool clear_first = false;       // the camera's clear began it
  double column0 = 0;             // x of the first vertex of the first top drawn with sheet cell 0
  double ball = 0;                // x of the ball's first vertex
  double ball_y = 0, ball_z = 0;  // and its y and z
  bool ball_then_bar = false;     // the ball came before the bar's depth-test switch and strip
};

// Where start-up had got to when, after the play display opened, the pointer was shown or hidden
// or the clock was read.
struct Moment {
  char what = '?';      // 's' shown, 'h' hidden, 'c' the clock read
  uint32_t clock = 0;   // what the clock gave
  int textures = 0;     // tile textures uploaded
  bool quads = false;   // the quad emitter initialised (after every texture)
  int mapwidth = 0;     // MAPWIDTH
  int patterns = 0;     // tile_matrix entries filled
  int effects = 0;      // fx slots loaded
  size_t requests = 0;  // sounds requested to play

  std::string Text() const {
    std::ostringstream s;
    s << what << ' ' << clock << ' ' << textures << ' ' << quads << ' ' << mapwidth << ' '
      << patterns << ' ' << effects << ' ' << requests;
    return s.str();
  }
};

// The headless backend, which also reads each game frame's OpenGL calls at its presentation, can
// slip an Escape press into the n-th event query after the play display opened, and notes the
// moments of start-up.
class ScenarioBackend : public HeadlessBackend {
 public:
  int escape_at_query = 0;
  std::vector<Frame> frames;
  std::vector<Moment> moments;

  void SetPointerVisible(bool visible) override {
    HeadlessBackend::SetPointerVisible(visible);
    Note(visible ? 's' : 'h');
  }
  uint32_t Millis() override {
    Note('c');
    return HeadlessBackend::Millis();
  }

  bool OpenDisplay(const DisplayMode& mode) override {
    bool opened = HeadlessBackend::OpenDisplay(mode);
    playing_ = opened && mode.opengl;
    queries_ = 0;
    return opened;
  }
  void Present(int sync) override {
    if (playing_) frames.push_back(Read(recgl::Calls()));
    recgl::ClearCalls();
    HeadlessBackend::Present(sync);
  }
  void TakeEvents(std::vector<InputEvent>& out) override {
    HeadlessBackend::TakeEvents(out);
    if (playing_ && ++queries_ == escape_at_query) {
      InputEvent e;
      e.type = InputEventType::KeyDown;
      e.code = KEYESCAPE;
      out.push_back(e);
      e.type = InputEventType::KeyUp;
      out.push_back(e);
    }
  }

 private:
  static Frame Read(const std::vector<GLCall>& calls) {
    Frame f;
    // Start-up's calls come before the first frame's clear.
    size_t begin = 0;
    for (size_t i = 0; i < calls.size(); i++)
      if (calls[i].name == "glClear") begin = i;
    f.clear_first = !calls.empty() && calls[begin].name == "glClear";
    double bound = -1;
    bool have_column = false, have_ball = false, bar_seen = false;
    for (size_t i = begin; i < calls.size(); i++) {
      const GLCall& c = calls[i];
      if (c.name == "glBindTexture") bound = c.args[1];
      if (c.name == "glDisable" && c.args[0] == GL_DEPTH_TEST) bar_seen = true;
      if (c.name == "glBindTexture" && bound == tiles_tex[fixed::STRIPCELL]) bar_seen = true;
      if (c.name != "glVertex3f") continue;
      if (!have_column && bound == tiles_tex[0]) {
        f.column0 = c.args[0];
        have_column = true;
      }
      if (!have_ball && bound == tiles_tex[fixed::BALLCELL]) {
        f.ball = c.args[0];
        f.ball_y = c.args[1];
        f.ball_z = c.args[2];
        have_ball = true;
        f.ball_then_bar = !bar_seen;
      }
    }
    return f;
  }

  // Start-up's moments: from the play display's opening to the first game frame.
  void Note(char what) {
    if (!playing_ || !frames.empty()) return;
    Moment m;
    m.what = what;
    m.clock = clock_ms;
    const std::vector<GLCall>& calls = recgl::Calls();
    for (const GLCall& c : calls) {
      if (c.name == "glTexImage2D") m.textures++;
      if (c.name == "glEnable" && c.args[0] == GL_COLOR_MATERIAL) m.quads = m.textures == TILECOUNT;
    }
    m.mapwidth = MAPWIDTH;
    for (const auto& p : tile_matrix) m.patterns += p ? 1 : 0;
    for (const auto& f : fx) m.effects += f ? 1 : 0;
    m.requests = sounds.size();
    moments.push_back(m);
  }

  bool playing_ = false;
  int queries_ = 0;
};

ScenarioBackend* backend = nullptr;
int second_entry = -1;
bool seeded_by_clock = false;  // the generator draws as if just seeded with start-up's clock read

// The report: a line of totals, then one line per presented game frame.
void Report() {
  std::ofstream out("report.txt");
  out.precision(9);  // every digit of a float
  const ScenarioBackend& b = *backend;
  int patterns = 0;
  for (const auto& p : tile_matrix) patterns += p ? 1 : 0;
  bool music_first = !b.sounds.empty() && b.sounds[0].frame == INTROS;
  for (const auto& s : fx)
    if (!b.sounds.empty() && b.sounds[0].sound == s.get()) music_first = false;
  out << b.Frames() << ' ' << b.opened.size() << ' ' << b.pictures.size() << ' ' << patterns << ' '
      << music_first << ' ' << b.pointer_visible << ' ' << second_entry << ' ' << seeded_by_clock
      << ' ' << b.moments.size() << '\n';
  for (const Moment& m : b.moments) out << m.Text() << '\n';
  for (const DisplayMode& m : b.opened)
    out << m.width << 'x' << m.height << 'x' << m.depth << '@' << m.hz << '/' << m.flags << '/'
        << m.opengl << '\n';
  for (const Frame& f : b.frames)
    out << f.clear_first << ' ' << f.column0 << ' ' << f.ball << ' ' << f.ball_y << ' ' << f.ball_z
        << ' ' << f.ball_then_bar << '\n';
}

struct Outcome {
  int frames = 0, displays = 0, pictures = 0, patterns = 0;
  bool music_first = false, pointer_visible = true;
  int second_entry = -1;
  bool seeded_by_clock = false;
  std::vector<std::string> moments;
  std::vector<std::string> modes;
  std::vector<Frame> frames_drawn;
};

Outcome ReadReport() {
  Outcome o;
  std::ifstream in("report.txt");
  size_t moments = 0;
  in >> o.frames >> o.displays >> o.pictures >> o.patterns >> o.music_first >> o.pointer_visible >>
      o.second_entry >> o.seeded_by_clock >> moments;
  in >> std::ws;
  for (size_t i = 0; i < moments; i++) {
    std::string line;
    std::getline(in, line);
    o.moments.push_back(line);
  }
  for (int i = 0; i < o.displays; i++) {
    std::string m;
    in >> m;
    o.modes.push_back(m);
  }
  Frame f;
  while (in >> f.clear_first >> f.column0 >> f.ball >> f.ball_y >> f.ball_z >> f.ball_then_bar)
    o.frames_drawn.push_back(f);
  return o;
}

class Loop : public testing::Test {
 protected:
  explicit Loop(int mapwidth = 20) : folder(mapwidth) {
    auto b = std::make_unique<ScenarioBackend>();
    backend = b.get();
    InstallBackend(std::move(b));
    recgl::Reset();
    backend->KeyTap(1, KEYSPACE);  // during the first intro: ends the second after a frame
  }

  // Runs main in a child process that reports and exits 0 once main has returned (and a
  // second entry has been tried).
  Outcome Run() {
    EXPECT_EXIT(
        {
          int status = tiltball::main();
          second_entry = tiltball::main();
          // Seeded once, from the clock start-up read: the next draw is the first of that seed.
          for (const Moment& m : backend->moments) {
            if (m.what != 'c') continue;
            const int drawn = Rand(0, 1 << 30);
            SeedRnd(int(m.clock));
            seeded_by_clock = drawn == Rand(0, 1 << 30);
          }
          Report();
          std::exit(status);
        },
        testing::ExitedWithCode(0), "");
    return ReadReport();
  }

  GameFolder folder;
};

TEST_F(Loop, EscapeAfterAFrameEndsTheGameBeforeTheNext) {
  backend->KeyTap(INTROS + 5, KEYESCAPE);
  Outcome o = Run();
  EXPECT_EQ(o.frames, INTROS + 5);
  ASSERT_EQ(o.frames_drawn.size(), 5u);
  ASSERT_EQ(o.modes.size(), 2u);
  EXPECT_EQ(o.modes[0], "1024x768x32@60/2/0");
  EXPECT_EQ(o.modes[1], "1024x768x32@60/10/1");
  EXPECT_EQ(o.pictures, INTROS);
  // Start-up filled the pattern table and started the music before the first frame, and left
  // the pointer hidden.
  EXPECT_EQ(o.patterns, 52);
  EXPECT_TRUE(o.music_first);
  EXPECT_FALSE(o.pointer_visible);
  // The second entry gave 0 at once and changed nothing.
  EXPECT_EQ(o.second_entry, 0);
  for (const Frame& f : o.frames_drawn) {
    EXPECT_TRUE(f.clear_first);
    EXPECT_TRUE(f.ball_then_bar);
  }
}

TEST_F(Loop, StartUpRunsItsStepsInOrder) {
  backend->KeyTap(INTROS + 5, KEYESCAPE);
  Outcome o = Run();
  // clock, textures, quad emitter, MAPWIDTH, patterns, effects, requests at each moment: the play
  // display hides the pointer; the tile sheet's textures, then the quad emitter, then the clock
  // read that seeds the generator, before the map; the map loaded when the pointer shows, the
  // pattern table filled and the effects loaded after it; the pointer hidden before the music.
  const uint32_t opened = 1000 + INTROS * 16 + 50;  // the intros' frames and the wait between
  const std::vector<std::string> want = {
      "h " + std::to_string(opened) + " 0 0 200 0 0 0",
      "c " + std::to_string(opened) + " 256 1 200 0 0 0",
      "s " + std::to_string(opened) + " 256 1 20 0 0 0",
      "h " + std::to_string(opened) + " 256 1 20 52 8 0",
  };
  EXPECT_EQ(o.moments, want);
  EXPECT_TRUE(o.seeded_by_clock);
  EXPECT_TRUE(o.music_first);
}

TEST_F(Loop, EscapePressedWhileTheLevelLoadsEndsTheGameBeforeAnyFrame) {
  // The first query after the play display's opening is the opening's own; the second is the
  // loop's first test.
  backend->escape_at_query = 2;
  Outcome o = Run();
  EXPECT_EQ(o.frames, INTROS);
  EXPECT_TRUE(o.frames_drawn.empty());
  EXPECT_TRUE(o.music_first);
}

TEST_F(Loop, EscapePressedDuringAFrameLetsItFinishAndBeShown) {
  backend->escape_at_query = 3;
  Outcome o = Run();
  EXPECT_EQ(o.frames, INTROS + 1);
  EXPECT_EQ(o.frames_drawn.size(), 1u);
}

TEST_F(Loop, TheDeathFrameDrawsTheMapAtTheOldScrollAndTheBallRestarted) {
  // The ball bounces where it starts until the scrolling view's left edge catches it.
  backend->KeyTap(INTROS + 200, KEYESCAPE);
  Outcome o = Run();
  const std::vector<Frame>& f = o.frames_drawn;
  ASSERT_EQ(f.size(), 200u);
  size_t death = 0;
  for (size_t k = 1; k < f.size() && !death; k++)
    if (f[k].ball > f[k - 1].ball + 32) death = k;
  ASSERT_GT(death, 1u) << "no death in 200 frames";
  // Before it, each frame the map and the ball move one unit left with the scroll.
  EXPECT_EQ(f[death - 1].column0, f[death - 2].column0 - 1);
  // The death frame: the map still one further at the scroll the frame began with, the ball
  // where the first frame drew it; the next frame the map is back where the second had it.
  EXPECT_EQ(f[death].column0, f[death - 1].column0 - 1);
  EXPECT_EQ(f[death].ball, f[0].ball);
  EXPECT_EQ(f[death + 1].column0, f[1].column0);
  EXPECT_EQ(f[death + 1].ball, f[1].ball);
}

TEST_F(Loop, ArrowKeysHeldOverTheBouncesMoveTheBallAsTheRulesSay) {
  // Right and Down go down once the first game frame is shown and stay held: the ball kicks at
  // each bounce and is pushed between them, over the fixture's open floor.
  backend->KeyPress(INTROS + 1, KEYRIGHT);
  backend->KeyPress(INTROS + 1, KEYDOWN);
  const int frames = 120;
  backend->KeyTap(INTROS + frames, KEYESCAPE);
  Outcome o = Run();
  ASSERT_EQ(o.frames_drawn.size(), size_t(frames));
  OpenFloorBall model;
  int bounces = 0;
  for (int n = 0; n < frames; n++) {
    SCOPED_TRACE(testing::Message() << "frame " << n);
    model.frame(n == 0 ? Steer{} : Steer{1, 1});
    bounces += model.bounced;
    // The ball's quad begins at (ballx - 32 - mapx, bally - 32, ballz + zoff), drawn after
    // this frame's scroll has brought mapx to n + 1.
    const Frame& f = o.frames_drawn[size_t(n)];
    ASSERT_NEAR(f.ball, model.x - 32 - (n + 1), MODELTOLERANCE);
    ASSERT_NEAR(f.ball_y, model.y - 32, MODELTOLERANCE);
    ASSERT_NEAR(f.ball_z, model.z - 384, MODELTOLERANCE);
  }
  EXPECT_EQ(bounces, 3);
}

class LevelEnd : public Loop {
 protected:
  LevelEnd() : Loop(3) {}
};

void ReportAtExit() {
  Report();
}

TEST_F(LevelEnd, ThePassedEndShowsTheEndingUntilSpaceAndExitsWithStatus0) {
  // With 3 columns the start lies past the end: the first frame ends the level, also with an
  // Escape pressed during that frame. The ending's first frame is the 253rd presented.
  backend->escape_at_query = 3;
  backend->KeyPress(INTROS + 1, KEYSPACE);
  EXPECT_EXIT(
      {
        backend->at_shutdown = ReportAtExit;
        tiltball::main();
        std::exit(7);  // main must not return
      },
      testing::ExitedWithCode(0), "");
  Outcome o = ReadReport();
  EXPECT_EQ(o.frames, INTROS + 1);
  // The game frame that passed the end was drawn but never presented.
  EXPECT_TRUE(o.frames_drawn.empty());
  ASSERT_EQ(o.modes.size(), 3u);
  EXPECT_EQ(o.modes[2], "1024x768x32@60/2/0");
  EXPECT_EQ(o.pictures, INTROS + 1);
  EXPECT_FALSE(o.pointer_visible);
}

}  // namespace
