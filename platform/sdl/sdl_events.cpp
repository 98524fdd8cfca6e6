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

// Keys with a code of their own, by position; the runs of letters, digits, F keys and keypad
// digits are ranges in FromScancode.
struct ScancodeCode {
  SDL_Scancode scancode;
  int code;
};

constexpr ScancodeCode CODES[] = {
    {SDL_SCANCODE_0, KEY0},
    {SDL_SCANCODE_BACKSPACE, KEYBACKSPACE},
    {SDL_SCANCODE_TAB, KEYTAB},
    {SDL_SCANCODE_RETURN, KEYRETURN},
    {SDL_SCANCODE_KP_ENTER, KEYRETURN},
    {SDL_SCANCODE_PAUSE, KEYPAUSE},
    {SDL_SCANCODE_CAPSLOCK, KEYCAPSLOCK},
    {SDL_SCANCODE_ESCAPE, KEYESCAPE},
    {SDL_SCANCODE_SPACE, KEYSPACE},
    {SDL_SCANCODE_PAGEUP, KEYPAGEUP},
    {SDL_SCANCODE_PAGEDOWN, KEYPAGEDOWN},
    {SDL_SCANCODE_END, KEYEND},
    {SDL_SCANCODE_HOME, KEYHOME},
    {SDL_SCANCODE_LEFT, KEYLEFT},
    {SDL_SCANCODE_UP, KEYUP},
    {SDL_SCANCODE_RIGHT, KEYRIGHT},
    {SDL_SCANCODE_DOWN, KEYDOWN},
    {SDL_SCANCODE_PRINTSCREEN, KEYPRINTSCREEN},
    {SDL_SCANCODE_INSERT, KEYINSERT},
    {SDL_SCANCODE_DELETE, KEYDELETE},
    {SDL_SCANCODE_LGUI, KEYLWIN},
    {SDL_SCANCODE_RGUI, KEYRWIN},
    {SDL_SCANCODE_APPLICATION, KEYMENU},
    {SDL_SCANCODE_KP_0, KEYNUMPAD0},
    {SDL_SCANCODE_KP_MULTIPLY, KEYMULTIPLY},
    {SDL_SCANCODE_KP_PLUS, KEYADD},
    {SDL_SCANCODE_KP_MINUS, KEYSUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, KEYDECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, KEYDIVIDE},
    {SDL_SCANCODE_NUMLOCKCLEAR, KEYNUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, KEYSCROLLLOCK},
    {SDL_SCANCODE_LSHIFT, KEYLSHIFT},
    {SDL_SCANCODE_RSHIFT, KEYRSHIFT},
    {SDL_SCANCODE_LCTRL, KEYLCONTROL},
    {SDL_SCANCODE_RCTRL, KEYRCONTROL},
    {SDL_SCANCODE_LALT, KEYLALT},
    {SDL_SCANCODE_RALT, KEYRALT},
    {SDL_SCANCODE_SEMICOLON, KEYSEMICOLON},
    {SDL_SCANCODE_EQUALS, KEYEQUALS},
    {SDL_SCANCODE_COMMA, KEYCOMMA},
    {SDL_SCANCODE_MINUS, KEYMINUS},
    {SDL_SCANCODE_PERIOD, KEYPERIOD},
    {SDL_SCANCODE_SLASH, KEYSLASH},
    {SDL_SCANCODE_GRAVE, KEYGRAVE},
    {SDL_SCANCODE_LEFTBRACKET, KEYLEFTBRACKET},
    {SDL_SCANCODE_BACKSLASH, KEYBACKSLASH},
    {SDL_SCANCODE_RIGHTBRACKET, KEYRIGHTBRACKET},
    {SDL_SCANCODE_APOSTROPHE, KEYAPOSTROPHE},
};

// SDL numbers the letters, the digits 1 to 9 (0 comes after them), F1 to F12 and the keypad's
// digits 1 to 9 (its 0 after them) in runs, as the game's codes run.
int FromScancode(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'A' + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return KEY0 + 1 + (sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return KEYF1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) {
    return KEYNUMPAD0 + 1 + (sc - SDL_SCANCODE_KP_1);
  }
  for (const ScancodeCode& k : CODES) {
    if (k.scancode == sc) return k.code;
  }
  return 0;
}

}  // namespace

int SdlKeyCode(SDL_Keycode sym, SDL_Scancode scancode) {
  // Letters and digits follow the keyboard's layout; everything else its position.
  if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
  if (sym >= SDLK_0 && sym <= SDLK_9) return KEY0 + (sym - SDLK_0);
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
