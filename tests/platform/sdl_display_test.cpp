// sdl_display_test.cpp -- the SDL2 backend's rules that need no screen: which key and focus
// notices reach the input layer, the pacing clock, the fitted picture and the key codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_keyfilter.h"
#include "platform/sdl/sdl_letterbox.h"
#include "platform/sdl/sdl_pacing.h"

namespace {

// The events as a short text: "v27" key down, "r27" repeat, "^27" up, "L" focus lost, "G"
// focus gained.
std::string Text(const std::vector<InputEvent>& events) {
  std::string s;
  for (const InputEvent& e : events) {
    if (!s.empty()) s += ' ';
    switch (e.type) {
      case InputEventType::KeyDown:
        s += (e.repeat ? "r" : "v") + std::to_string(e.code);
        break;
      case InputEventType::KeyUp:
        s += "^" + std::to_string(e.code);
        break;
      case InputEventType::FocusLost:
        s += "L";
        break;
      case InputEventType::FocusGained:
        s += "G";
        break;
      default:
        s += "?";
        break;
    }
  }
  return s;
}

TEST(SdlKeyFilter, FocusGainAfterOpeningClearsNothing) {
  // A key pressed once the display is open but before the system reports the window focused
  // must still count: the opening has cleared the state already.
  KeyFilter f;
  std::vector<InputEvent> out;
  f.DisplayOpened();
  f.Key(27, true, false, 100, out);
  f.Key(27, false, false, 110, out);
  f.FocusGained(300, out);
  EXPECT_EQ(Text(out), "v27 ^27");
}

TEST(SdlKeyFilter, KeysRestatedAfterFocusGainCountAsUpUntilReleased) {
  KeyFilter f;
  std::vector<InputEvent> out;
  f.DisplayOpened();
  f.FocusGained(300, out);
  f.Key(160, true, false, 300, out);  // left Shift, held since before: restated
  f.Key(162, true, false, 301, out);  // left Control too
  f.OtherNotice();                    // end of the batch
  f.Key(160, true, true, 800, out);   // its auto-repeat
  f.Key(32, true, false, 900, out);   // a new press of another key counts
  f.Key(160, false, false, 950, out);
  f.Key(160, true, false, 990, out);  // pressed anew: counts
  EXPECT_EQ(Text(out), "v32 ^160 v160");
}

TEST(SdlKeyFilter, OnlyDownsStampedWithTheGainAreRestated) {
  KeyFilter f;
  std::vector<InputEvent> out;
  f.DisplayOpened();
  f.FocusGained(300, out);
  f.Key(37, true, false, 300 + KeyFilter::RESTATEMS + 1, out);
  EXPECT_EQ(Text(out), "v37");
}

TEST(SdlKeyFilter, FocusLossAndRegainClearTheState) {
  KeyFilter f;
  std::vector<InputEvent> out;
  f.DisplayOpened();
  f.FocusGained(10, out);
  f.OtherNotice();
  f.Key(39, true, false, 50, out);
  f.FocusLost(out);
  f.FocusGained(70, out);
  f.Key(39, true, false, 70, out);  // still held: restated, dropped
  f.OtherNotice();
  f.Key(39, true, true, 500, out);
  EXPECT_EQ(Text(out), "v39 L G");
}

TEST(SdlKeyFilter, RepeatsAreFlaggedAndUnknownKeysDropped) {
  KeyFilter f;
  std::vector<InputEvent> out;
  f.DisplayOpened();
  f.Key(0, true, false, 5, out);
  f.Key(KEYCOUNT, true, false, 5, out);
  f.Key(38, true, false, 5, out);
  f.Key(38, true, true, 600, out);
  f.Key(38, false, false, 700, out);
  EXPECT_EQ(Text(out), "v38 r38 ^38");
}

TEST(SdlFramePacer, WithoutSwapIntervalFramesKeepTheirSchedule) {
  FramePacer p;
  p.Start(16667, 0);
  EXPECT_EQ(p.Presented(1000000), 0);  // the first frame starts the schedule
  EXPECT_EQ(p.Presented(1001000), 15667);
  // Woken on time: the next frame is due one period after the last one's slot.
  EXPECT_EQ(p.Presented(1016667 + 3000), 16667 - 3000);
}

TEST(SdlFramePacer, ALateFrameShowsAtOnceAndRestartsTheSchedule) {
  FramePacer p;
  p.Start(16667, 0);
  p.Presented(0);
  EXPECT_EQ(p.Presented(50000), 0);  // three periods late: nothing catches up
  EXPECT_EQ(p.Presented(51000), 15667);
}

TEST(SdlFramePacer, FramesPacedByTheVerticalBlankWaitNoMore) {
  FramePacer p;
  p.Start(16667, 2000);
  p.Presented(0);
  // A 60 Hz blank, a little early or late.
  EXPECT_EQ(p.Presented(16000), 0);
  EXPECT_EQ(p.Presented(33500), 0);
  EXPECT_EQ(p.Presented(50000), 0);
  // A screen twice as fast is held to the display's rate.
  EXPECT_EQ(p.Presented(58333), 8334);
}

TEST(SdlLetterbox, ThePictureFitsWithItsAspectKept) {
  struct Case {
    int dw, dh;
    int x, y, w, h;
  };
  const Case cases[] = {
      {1024, 768, 0, 0, 1024, 768},     {1280, 1024, 0, 32, 1280, 960},
      {1920, 1080, 240, 0, 1440, 1080}, {2048, 1536, 0, 0, 2048, 1536},
      {800, 600, 0, 0, 800, 600},       {1366, 768, 171, 0, 1024, 768},
  };
  for (const Case& c : cases) {
    Letterbox b = FitPicture(1024, 768, c.dw, c.dh);
    EXPECT_EQ(b.x, c.x) << c.dw << "x" << c.dh;
    EXPECT_EQ(b.y, c.y) << c.dw << "x" << c.dh;
    EXPECT_EQ(b.w, c.w) << c.dw << "x" << c.dh;
    EXPECT_EQ(b.h, c.h) << c.dw << "x" << c.dh;
  }
}

TEST(SdlLetterbox, ThePointerMapsBackToPicturePixels) {
  Letterbox b = FitPicture(1024, 768, 1280, 1024);
  int x = -1, y = -1;
  PictureFromDrawable(b, 1024, 768, 640, 512, &x, &y);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 384);
  PictureFromDrawable(b, 1024, 768, 0.5, 32.5, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // Over the bars and past the edges: clamped to the picture.
  PictureFromDrawable(b, 1024, 768, 1279.5, 5, &x, &y);
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 0);
  PictureFromDrawable(b, 1024, 768, -3, 1020, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 767);
}

TEST(SdlKeys, KeysHaveTheGameCodes) {
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    int code;
  };
  const Case cases[] = {
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
      {SDLK_UP, SDL_SCANCODE_UP, 38},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},
      {SDLK_0, SDL_SCANCODE_0, 48},
      {SDLK_9, SDL_SCANCODE_9, 57},
      {SDLK_a, SDL_SCANCODE_A, 65},
      {SDLK_e, SDL_SCANCODE_E, 69},
      {SDLK_t, SDL_SCANCODE_T, 84},
      {SDLK_z, SDL_SCANCODE_Z, 90},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 160},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 161},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 162},
      {SDLK_F1, SDL_SCANCODE_F1, 112},
      // Letters follow the layout; a key whose symbol is no Latin letter or digit falls back to
      // its position (the digit row of a French keyboard, a Cyrillic letter).
      {SDLK_q, SDL_SCANCODE_A, 81},
      {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
      {0x444, SDL_SCANCODE_A, 65},
      {SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SdlKeyCode(c.sym, c.scancode), c.code) << c.sym;
  EXPECT_EQ(SdlButtonCode(SDL_BUTTON_LEFT), 1);
  EXPECT_EQ(SdlButtonCode(SDL_BUTTON_RIGHT), 2);
  EXPECT_EQ(SdlButtonCode(SDL_BUTTON_MIDDLE), 3);
  EXPECT_EQ(SdlButtonCode(SDL_BUTTON_X1), 0);
}

// Every key's place gets a code in the seam's range, and no two places share one but Return and
// the keypad's Enter: a key paired with another key's name would be heard as that key.
TEST(SdlKeys, EveryPlaceHasACodeOfItsOwnInRange) {
  std::vector<int> place(KEYCOUNT, -1);
  int coded = 0;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; sc++) {
    int code = SdlKeyCode(SDLK_UNKNOWN, static_cast<SDL_Scancode>(sc));
    ASSERT_GE(code, 0) << sc;
    ASSERT_LT(code, KEYCOUNT) << sc;
    if (code == 0) continue;
    coded++;
    if (place[code] >= 0 && code == KEYRETURN) continue;
    EXPECT_EQ(place[code], -1) << "scancodes " << place[code] << " and " << sc << " give " << code;
    place[code] = sc;
  }
  // 26 letters, 10 digits, 12 F keys, 10 keypad digits and 46 other places, Return and the
  // keypad's Enter among them.
  EXPECT_EQ(coded, 104);
}

}  // namespace
