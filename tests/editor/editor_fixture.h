// editor_fixture.h -- the editor on the headless backend and the recording OpenGL: a 1024 x 768
// play display, a tile sheet whose cell n has the texture name 1000 + n, an empty level of 200
// columns, the editor's state as the program loaded it, and input scripted by presented frame.
// The calls of each presented frame are kept, to be read back as quads and text.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "level/assets.h"
#include "physics/physics.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/image/image.h"
#include "platform/input.h"
#include "platform/sound/sound.h"
#include "render/projection.h"
#include "tests/editor/editorstart.h"
#include "tests/render/draw_fixture.h"
#include "tests/support/drawn_text.h"
#include "tests/support/recording_gl.h"

// The headless backend, keeping the OpenGL calls of each presented frame.
class EditorBackend : public HeadlessBackend {
 public:
  std::vector<std::vector<GLCall>> frames;

  void Present(int sync) override {
    frames.push_back(recgl::Calls());
    recgl::ClearCalls();
    HeadlessBackend::Present(sync);
  }
};

// Whether the last view a frame set was the tile page's (1280 units across) rather than the
// map view's (the display's width).
inline bool IsTilePage(const std::vector<GLCall>& frame) {
  bool page = false;
  for (const GLCall& c : frame)
    if (c.name == "glOrtho") page = c.args[1] == 1280;
  return page;
}

class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<EditorBackend>();
    backend = b.get();
    InstallBackend(std::move(b));
    ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
    WaitForSoundDevice();  // the sound output's opening thread ends before any death test forks
    StubSheet();
    freshlevel();
    RestoreEditorStart();
    createtilematrix();
    filltilematrix();
    recgl::Reset();
  }

  // Input, by the number of frames presented before it arrives. A pass asks for input first
  // when it takes the held keys, so input of frame n reaches the pass that presents frame
  // n + 1, and the leaving tests that follow the presentation of frame n.
  void Press(int frame, int key) { backend->KeyPress(frame, key); }
  void Release(int frame, int key) { backend->KeyRelease(frame, key); }
  void Tap(int frame, int key) { backend->KeyTap(frame, key); }
  void MoveTo(int frame, int x, int y) {
    px_ = x;
    py_ = y;
    backend->MouseMove(frame, x, y);
  }
  // A button goes down or up where the pointer was last moved to.
  void Button(int frame, int button, bool down) {
    InputEvent e;
    e.type = down ? InputEventType::MouseButtonDown : InputEventType::MouseButtonUp;
    e.code = button;
    e.x = px_;
    e.y = py_;
    backend->At(frame, e);
  }

  // Runs the editor with E tapped once `last` frames are presented: it leaves after presenting
  // frame `last` (the first, when `last` is 0).
  void EditUntil(int last) {
    Tap(last, KEYE);
    EXPECT_EQ(edit(), 0);
  }

  EditorBackend* backend = nullptr;

 private:
  int px_ = 0;
  int py_ = 0;
};
