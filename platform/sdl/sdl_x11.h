// sdl_x11.h -- an X display that goes away (its server killed, the session logged out) ends the
// game at once with one line and status 255.
#pragma once

// Where SDL's video runs on X11, replaces Xlib's handler of a lost connection. Xlib's own writes
// its line and calls exit, whose handlers then call into the dead connection (the GL context,
// the window, SDL_Quit) and never come back. Ours writes one line naming the display and ends the
// process at once with status 255, running nothing that could touch the connection; an exit
// signal arriving meanwhile ends it at once too. Once the video has started.
void SdlWatchX11Connection();
