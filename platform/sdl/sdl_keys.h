// sdl_keys.h -- SDL2 keys and buttons as the game's key and button codes.
#pragma once

#include <SDL.h>

// The game's code of a key (27 Escape, 32 Space, 37-40 arrows, 48-57 digits, 65-90 letters, 160
// left Shift, 162 left Control, ...): from the key's symbol where that is a letter, digit or
// other key with a code, else from its position. 0 for a key without a code.
int SdlKeyCode(SDL_Keycode sym, SDL_Scancode scancode);

// The game's button number (1 left, 2 right, 3 middle) of an SDL button; 0 for others.
int SdlButtonCode(Uint8 button);
