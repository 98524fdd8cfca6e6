// sdl_video.h -- the video driver and the display's window: a driver that shows something on a
// screen, and a window in the screen mode of the display's size or over the whole desktop.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/backend.h"

// Starts SDL's video subsystem. With a driver asked for by name (SDL_VIDEODRIVER), only that one;
// otherwise the first in SDL's order that starts, skipping those that show nothing on a screen
// (offscreen, dummy, evdev), with standard error silenced while they are tried. Text input stays
// off. Where no thread can be made, Mesa's software renderer is set to draw on the calling thread
// (LP_NUM_THREADS=0, unless set already). False when none starts.
bool SdlStartVideo();

// The display the video driver runs on, or would connect to when started, named for a line: "X
// display :0", "Wayland display wayland-0"; empty when neither is set.
std::string SdlDisplayName();

// A hidden OpenGL window for mode: 8 bits a colour, double buffered with GRAPHICSBACKBUFFER, a
// depth buffer of 24 bits (else 16) when depth is set. Full screen when mode.depth is not 0: the
// screen switches to its mode closest to the display's size and rate where that mode has the
// display's size (never on Wayland); otherwise, or when the switch fails, the window covers the
// desktop. Null when no window can be made.
SDL_Window* SdlCreateDisplayWindow(const DisplayMode& mode, bool depth);
