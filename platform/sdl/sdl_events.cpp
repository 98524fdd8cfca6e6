// sdl_events.cpp -- SDL's events translated into input events, and the table of key codes.
#include "platform/sdl/sdl_events.h"

namespace {

// The picture pixel under window point (wx, wy).
void PointerAt(const EventWindow& at, int wx, int wy, InputEvent& e) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(at.window, &ww, &wh);
  double px = ww > 0 ? (wx + 0.5) * at.drawable_w / ww : wx;
  double py = wh > 0 ? (wy + 0.5) * at.drawable_h / wh : wy;
  PictureFromDrawable(at.box, at.width, at.height, px, py, &e.x, &e.y);
}

void Translate(const SDL_Event& ev, const EventWindow& at, KeyFilter& keys,
               std::vector<InputEvent>& out) {
  InputEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keys.Key(SdlKeyCode(ev.key.keysym.sym, ev.key.keysym.scancode), ev.type == SDL_KEYDOWN,
               ev.key.repeat != 0, ev.key.timestamp, out);
      return;
    case SDL_MOUSEMOTION:
      keys.OtherNotice();
      if (!at.window || ev.motion.windowID != at.id) return;
      e.type = InputEventType::MouseMove;
      PointerAt(at, ev.motion.x, ev.motion.y, e);
      out.push_back(e);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      keys.OtherNotice();
      if (!at.window || ev.button.windowID != at.id) return;
      e.code = SdlButtonCode(ev.button.button);
      if (e.code == 0) return;
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown
                                              : InputEventType::MouseButtonUp;
      PointerAt(at, ev.button.x, ev.button.y, e);
      out.push_back(e);
      return;
    case SDL_WINDOWEVENT:
      // A closed display's notices are old news.
      if (!at.window || ev.window.windowID != at.id) return;
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        keys.FocusGained(ev.window.timestamp, out);
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keys.FocusLost(out);
      } else {
        // Closing the window is not acted on.
        keys.OtherNotice();
      }
      return;
    default:
      // Quit requests are not acted on either.
      keys.OtherNotice();
      return;
  }
}

}  // namespace

void TakeSdlEvents(const EventWindow& at, KeyFilter& keys, std::vector<InputEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(ev, at, keys, out);
  // The system restates held keys in the same batch as the focus gain.
  keys.OtherNotice();
}

// The table of key codes.
namespace {

// Keys with a code of their own; the runs of letters, digits, F keys and keypad digits are
// ranges in FromScancode.
struct ScancodeCode {
  SDL_Scancode scancode;
  int code;
};

constexpr ScancodeCode CODES[] = {
    {SDL_SCANCODE_0, 48},
    {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9},
    {SDL_SCANCODE_RETURN, 13},
    {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},
    {SDL_SCANCODE_LEFT, 37},
    {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},
    {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_PRINTSCREEN, 44},
    {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},
    {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},
    {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_KP_0, 96},
    {SDL_SCANCODE_KP_MULTIPLY, 106},
    {SDL_SCANCODE_KP_PLUS, 107},
    {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144},
    {SDL_SCANCODE_SCROLLLOCK, 145},
    {SDL_SCANCODE_LSHIFT, 160},
    {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_LCTRL, 162},
    {SDL_SCANCODE_RCTRL, 163},
    {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_RALT, 165},
    {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_EQUALS, 187},
    {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},
    {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},
    {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222},
};

int FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 65 + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 49 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
  for (const ScancodeCode& k : CODES) {
    if (k.scancode == sc) return k.code;
  }
  return 0;
}

}  // namespace

int SdlKeyCode(SDL_Keycode sym, SDL_Scancode scancode) {
  // Letters and digits follow the keyboard's layout; everything else its position.
  if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
  return FromScancode(scancode);
}

int SdlButtonCode(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 3;
    default:
      return 0;
  }
}
