// sdl_backend.h -- the SDL2 backend that the game runs on.
#pragma once

// Installs the SDL2 backend: OpenGL displays, full screen or in a window (the picture display
// draws its pictures with OpenGL too), the system's input events, frame pacing and the audio
// device. The way out shuts SDL down last of all (signals.h).
void InstallSdlBackend();
