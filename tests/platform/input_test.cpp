// input_test.cpp -- the input rules above the backend: counted presses, repeats, clearing.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"

namespace {

InputEvent Repeat(int key) {
  InputEvent e;
  e.type = InputEventType::KeyDown;
  e.code = key;
  e.repeat = true;
  return e;
}

InputEvent Focus(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}

class Input : public testing::Test {
 protected:
  void SetUp() override {
    backend = &InstallHeadless();
    ASSERT_TRUE(Graphics(1024, 768, 32, 60));
  }
  void TearDown() override { EndGraphics(); }
  HeadlessBackend* backend = nullptr;
};

}  // namespace

TEST_F(Input, KeyHitCountsPressesSinceItWasLastAsked) {
  backend->KeyTap(0, KEY_SPACE);
  backend->KeyTap(0, KEY_SPACE);
  backend->KeyPress(0, KEY_SPACE);
  EXPECT_EQ(KeyHit(KEY_SPACE), 3);
  EXPECT_EQ(KeyHit(KEY_SPACE), 0);
  EXPECT_EQ(KeyDown(KEY_SPACE), 1);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
}

TEST_F(Input, AutoRepeatNeitherCountsNorHolds) {
  backend->KeyPress(0, KEY_LEFT);
  backend->At(0, Repeat(KEY_LEFT));
  backend->At(0, Repeat(KEY_LEFT));
  EXPECT_EQ(KeyHit(KEY_LEFT), 1);
  // A repeat of a key that is up sets nothing.
  backend->KeyRelease(0, KEY_LEFT);
  backend->At(0, Repeat(KEY_LEFT));
  EXPECT_EQ(KeyDown(KEY_LEFT), 0);
  EXPECT_EQ(KeyHit(KEY_LEFT), 0);
}

TEST_F(Input, ATapBetweenTwoQueriesIsAHitButNeverDown) {
  backend->KeyTap(0, KEY_SPACE);
  EXPECT_EQ(KeyDown(KEY_SPACE), 0);
  EXPECT_EQ(KeyHit(KEY_SPACE), 1);
}

TEST_F(Input, EventsWaitInTheQueueUntilAQueryTakesThem) {
  backend->KeyTap(2, KEY_ESCAPE);
  Flip(1);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
  Flip(1);
  Flip(1);  // Flip takes no events: the tap waits for the next query
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
}

TEST_F(Input, OpeningADisplayForgetsPendingEventsAndHeldKeys) {
  backend->KeyPress(0, KEY_ESCAPE);
  backend->KeyTap(0, KEY_SPACE);
  ASSERT_EQ(KeyDown(KEY_ESCAPE), 1);
  backend->KeyTap(0, KEY_E);  // pending, not yet taken
  ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
  EXPECT_EQ(KeyHit(KEY_SPACE), 0);
  EXPECT_EQ(KeyHit(KEY_E), 0);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 0);
  // Escape, held since before the display opened, counts as up; its repeats change nothing.
  backend->At(0, Repeat(KEY_ESCAPE));
  EXPECT_EQ(KeyDown(KEY_ESCAPE), 0);
  backend->KeyRelease(0, KEY_ESCAPE);
  backend->KeyPress(0, KEY_ESCAPE);
  EXPECT_EQ(KeyDown(KEY_ESCAPE), 1);
  EXPECT_EQ(KeyHit(KEY_ESCAPE), 1);
}

TEST_F(Input, ClosingADisplayClearsKeysAndButtons) {
  backend->KeyPress(0, KEY_RIGHT);
  InputEvent button;
  button.type = InputEventType::MouseButtonDown;
  button.code = 1;
  button.x = 10;
  button.y = 20;
  backend->At(0, button);
  ASSERT_EQ(MouseDown(1), 1);
  ASSERT_EQ(KeyDown(KEY_RIGHT), 1);
  EndGraphics();
  EXPECT_EQ(KeyDown(KEY_RIGHT), 0);
  EXPECT_EQ(MouseDown(1), 0);
  EXPECT_EQ(MouseX(), 10);
  EXPECT_EQ(MouseY(), 20);
}

TEST_F(Input, FocusChangesClearTheState) {
  for (InputEventType type : {InputEventType::FocusLost, InputEventType::FocusGained}) {
    backend->KeyTap(0, KEY_T);
    backend->KeyPress(0, KEY_DOWN);
    backend->At(0, Focus(type));
    EXPECT_EQ(KeyDown(KEY_DOWN), 0);
    EXPECT_EQ(KeyHit(KEY_T), 0);
    backend->KeyRelease(0, KEY_DOWN);
  }
}

TEST_F(Input, MouseFollowsMovesAndButtons) {
  backend->MouseMove(0, 512, 300);
  EXPECT_EQ(MouseX(), 512);
  EXPECT_EQ(MouseY(), 300);
  InputEvent down;
  down.type = InputEventType::MouseButtonDown;
  down.code = 2;
  down.x = 5;
  down.y = 6;
  backend->At(0, down);
  EXPECT_EQ(MouseDown(2), 1);
  EXPECT_EQ(MouseDown(1), 0);
  EXPECT_EQ(MouseX(), 5);
  InputEvent up = down;
  up.type = InputEventType::MouseButtonUp;
  backend->At(0, up);
  EXPECT_EQ(MouseDown(2), 0);
}

TEST_F(Input, CodesOutsideTheTableAreIgnored) {
  backend->KeyPress(0, 300);
  backend->KeyPress(0, -1);
  EXPECT_EQ(KeyHit(300), 0);
  EXPECT_EQ(KeyDown(-1), 0);
  EXPECT_EQ(MouseDown(7), 0);
}
