// sdl_keyfilter.cpp -- the key and focus rules of the SDL2 backend.
#include "platform/sdl/sdl_keyfilter.h"

void KeyFilter::Forget() {
  for (bool& held : held_over_) held = false;
}

void KeyFilter::DisplayOpened() {
  focus_lost_ = false;
  restating_ = false;
  Forget();
}

void KeyFilter::FocusLost(std::vector<InputEvent>& out) {
  restating_ = false;
  Forget();
  focus_lost_ = true;
  InputEvent e;
  e.type = InputEventType::FocusLost;
  out.push_back(e);
}

void KeyFilter::FocusGained(uint32_t ms, std::vector<InputEvent>& out) {
  restating_ = true;
  gained_ms_ = ms;
  // A gain with no loss since the display opened belongs to the opening: it only starts the run of
  // restated keys and clears nothing.
  if (!focus_lost_) return;
  focus_lost_ = false;
  Forget();
  InputEvent e;
  e.type = InputEventType::FocusGained;
  out.push_back(e);
}

void KeyFilter::Key(int code, bool down, bool repeat, uint32_t ms, std::vector<InputEvent>& out) {
  // The subtraction is unsigned, so a stamp before the gain wraps large and is not restated; with
  // the gain at 1000, a down at 1002 is restated and one at 1003 is not.
  bool restated = restating_ && down && !repeat && ms - gained_ms_ <= RESTATEMS;
  if (!down) restating_ = false;
  if (code <= 0 || code >= KEYCOUNT) return;
  if (restated) {
    held_over_[code] = true;
    return;
  }
  // A held-over key's downs stay dropped until its up clears the mark.
  if (down && held_over_[code]) return;
  held_over_[code] = false;
  InputEvent e;
  e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
  e.code = code;
  e.repeat = down && repeat;
  out.push_back(e);
}
