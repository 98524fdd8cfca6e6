// sdl_keyfilter.h -- the key and focus rules the SDL2 backend applies to the system's notices
// before handing them over as input events.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend.h"

// One display's key and focus notices, brought in line with the input rules:
// - the focus gain that follows a display's opening belongs to the opening (which has already
//   cleared the input state) and clears nothing more, so keys pressed meanwhile still count;
// - after a focus gain the system restates the keys it finds held (non-repeat downs straight
//   after the gain, stamped within RESTATEMS of it); such a key has been held since before the
//   clear and counts as up: its downs, repeats included, are dropped until it goes up.
class KeyFilter {
 public:
  // A display has opened: no focus lost yet, no key held over.
  void DisplayOpened();
  void FocusLost(std::vector<InputEvent>& out);
  // ms: the notice's time stamp in milliseconds.
  void FocusGained(uint32_t ms, std::vector<InputEvent>& out);
  // A key notice with our key code (0: a key the game has no code for).
  void Key(int code, bool down, bool repeat, uint32_t ms, std::vector<InputEvent>& out);
  // Any other notice, and the end of each batch of notices: it ends the run of restated keys.
  void OtherNotice() { restating_ = false; }

  static constexpr uint32_t RESTATEMS = 2;

 private:
  void Forget();

  bool focus_lost_ = false;
  bool restating_ = false;
  uint32_t gained_ms_ = 0;
  bool held_over_[KEYCOUNT] = {};
};
