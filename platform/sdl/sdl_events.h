// sdl_events.h -- the system's pending events as the game's input events: keys through the key
// filter, the pointer mapped into the display's picture, other windows' notices dropped; and
// SDL2 keys and buttons as the game's key and button codes.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/backend.h"
#include "platform/sdl/sdl_keyfilter.h"
#include "platform/sdl/sdl_letterbox.h"

// The open display, as far as its events need it.
struct EventWindow {
  SDL_Window* window = nullptr;  // null while no display is open: then only keys are handed over
  Uint32 id = 0;
  int width = 0;  // the display's picture size
  int height = 0;
  int drawable_w = 0;  // the window's drawable in pixels
  int drawable_h = 0;
  Letterbox box;  // where the picture lies on the drawable
};

// Takes every pending event from SDL's queue and appends what the game hears of it to out.
// The end of the batch ends the run of keys restated after a focus gain.
void TakeSdlEvents(const EventWindow& at, KeyFilter& keys, std::vector<InputEvent>& out);

// The game's code of a key (the seam's KEYESCAPE, KEYLEFT, ...; letters their capital's ASCII
// code): a letter or digit from the key's symbol (the keyboard's layout), every other key from
// its position. 0 for a key without a code.
int SdlKeyCode(SDL_Keycode sym, SDL_Scancode scancode);

// The game's button number (1 left, 2 right, 3 middle) of an SDL button; 0 for others.
int SdlButtonCode(Uint8 button);
