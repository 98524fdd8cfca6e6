// input_test.cpp -- the input rules above the backend: counted presses, repeats, clearing.
#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/headless/headless.h"
#include "platform/input.h"

namespace {

// An auto-repeated key-down: the same type as a press but with repeat set, so the tests can check
// that such events neither count as hits nor mark a key held.
InputEvent Repeat(int key) {
  InputEvent e;
  e.type = InputEventType::KeyDown;
  e.code = key;
  e.repeat = true;
  return e;
}

// A focus event carries only its type; code and position stay at InputEvent's defaults.
InputEvent Focus(InputEventType type) {
  InputEvent e;
  e.type = type;
  return e;
}

class Input : public testing::Test {
 protected:
  // The headless backend is installed before the 1024x768 display opens, and kept so each test can
  // queue events through it; if the display fails to open, the test stops here.
  void SetUp() override {
    backend = &InstallHeadless();
    ASSERT_TRUE(Graphics(1024, 768, 32, 60));
  }
  // Each test closes its display, so whatever closing clears does not carry into the next test.
  void TearDown() override { EndGraphics(); }
  HeadlessBackend* backend = nullptr;
};

}  // namespace

TEST_F(Input, KeyHitCountsPressesSinceItWasLastAsked) {
  backend->KeyTap(0, KEYSPACE);
  backend->KeyTap(0, KEYSPACE);
  backend->KeyPress(0, KEYSPACE);
  // Two taps and a press give 3 hits; asking again gives 0 because the query resets the count,
  // while the press leaves the key down.
  EXPECT_EQ(KeyHit(KEYSPACE), 3);
  EXPECT_EQ(KeyHit(KEYSPACE), 0);
  EXPECT_EQ(KeyDown(KEYSPACE), 1);
  EXPECT_EQ(KeyHit(KEYESCAPE), 0);
}

TEST_F(Input, AutoRepeatNeitherCountsNorHolds) {
  backend->KeyPress(0, KEYLEFT);
  backend->At(0, Repeat(KEYLEFT));
  backend->At(0, Repeat(KEYLEFT));
  // The press counts 1 and the two repeats add nothing, so this is 1, not 3.
  EXPECT_EQ(KeyHit(KEYLEFT), 1);
  // A repeat of a key that is up sets nothing.
  backend->KeyRelease(0, KEYLEFT);
  backend->At(0, Repeat(KEYLEFT));
  EXPECT_EQ(KeyDown(KEYLEFT), 0);
  EXPECT_EQ(KeyHit(KEYLEFT), 0);
}

TEST_F(Input, ATapBetweenTwoQueriesIsAHitButNeverDown) {
  backend->KeyTap(0, KEYSPACE);
  // The first query takes both the tap's press and its release, so the key is already up here, yet
  // the press still counted.
  EXPECT_EQ(KeyDown(KEYSPACE), 0);
  EXPECT_EQ(KeyHit(KEYSPACE), 1);
}

TEST_F(Input, EventsWaitInTheQueueUntilAQueryTakesThem) {
  backend->KeyTap(2, KEYESCAPE);
  Flip(1);
  // Not counted after one Flip; after the third it is, once KeyHit itself takes it.
  EXPECT_EQ(KeyHit(KEYESCAPE), 0);
  Flip(1);
  Flip(1);  // Flip takes no events: the tap waits for the next query
  EXPECT_EQ(KeyHit(KEYESCAPE), 1);
}

TEST_F(Input, OpeningADisplayForgetsPendingEventsAndHeldKeys) {
  backend->KeyPress(0, KEYESCAPE);
  backend->KeyTap(0, KEYSPACE);
  ASSERT_EQ(KeyDown(KEYESCAPE), 1);
  backend->KeyTap(0, KEYE);  // pending, not yet taken
  // Reopening the display drops the taken Space tap, the pending E tap and the held Escape
  // together.
  ASSERT_TRUE(GLGraphics(1024, 768, 32, 60));
  EXPECT_EQ(KeyHit(KEYSPACE), 0);
  EXPECT_EQ(KeyHit(KEYE), 0);
  EXPECT_EQ(KeyHit(KEYESCAPE), 0);
  // Escape, held since before the display opened, counts as up; its repeats change nothing.
  backend->At(0, Repeat(KEYESCAPE));
  EXPECT_EQ(KeyDown(KEYESCAPE), 0);
  // Only a fresh release and press after the reopen make Escape held and a hit again.
  backend->KeyRelease(0, KEYESCAPE);
  backend->KeyPress(0, KEYESCAPE);
  EXPECT_EQ(KeyDown(KEYESCAPE), 1);
  EXPECT_EQ(KeyHit(KEYESCAPE), 1);
}

TEST_F(Input, ClosingADisplayClearsKeysAndButtons) {
  backend->KeyPress(0, KEYRIGHT);
  InputEvent button;
  button.type = InputEventType::MouseButtonDown;
  button.code = 1;
  button.x = 10;
  button.y = 20;
  backend->At(0, button);
  ASSERT_EQ(MouseDown(1), 1);
  ASSERT_EQ(KeyDown(KEYRIGHT), 1);
  // Closing clears held keys and buttons but keeps the last mouse position, the 10,20 of the
  // button event.
  EndGraphics();
  EXPECT_EQ(KeyDown(KEYRIGHT), 0);
  EXPECT_EQ(MouseDown(1), 0);
  EXPECT_EQ(MouseX(), 10);
  EXPECT_EQ(MouseY(), 20);
}

TEST_F(Input, FocusChangesClearTheState) {
  // Both directions of focus change are checked; releasing Down at the end of each pass keeps the
  // next pass starting from an up key.
  for (InputEventType type : {InputEventType::FocusLost, InputEventType::FocusGained}) {
    backend->KeyTap(0, KEYT);
    backend->KeyPress(0, KEYDOWN);
    backend->At(0, Focus(type));
    EXPECT_EQ(KeyDown(KEYDOWN), 0);
    EXPECT_EQ(KeyHit(KEYT), 0);
    backend->KeyRelease(0, KEYDOWN);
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
  // A button event also moves the mouse to its x,y, so MouseX becomes 5.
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
  // Key codes 300 and -1, and mouse button 7, get no state: each query answers 0.
  backend->KeyPress(0, 300);
  backend->KeyPress(0, -1);
  EXPECT_EQ(KeyHit(300), 0);
  EXPECT_EQ(KeyDown(-1), 0);
  EXPECT_EQ(MouseDown(7), 0);
}
