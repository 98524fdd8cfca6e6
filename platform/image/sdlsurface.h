// sdlsurface.h -- SDL surfaces, as SDL2 and SDL2_image decode pictures, into 8-bit RGBA pixels.
#pragma once

#include <string>

struct SDL_Surface;
struct TPixmap;

// Converts surface (which it frees) into out, rows from the top. False with why set when there is
// no surface (why names SDL's error, after what) or it cannot be converted; out is then empty.
// Off the main thread, SDL's data for the calling thread is let go of after.
bool SurfaceToPixmap(SDL_Surface* surface, const std::string& what, TPixmap& out, std::string& why);
