// sdl_backend.h -- the SDL2 backend that the game runs on.
#pragma once

// Installs the SDL2 backend: OpenGL displays, full screen or in a window (the picture display
// draws its pictures with OpenGL too), the system's input events, frame pacing and the audio
// device. At exit it shuts the audio device and SDL down; the platform has closed the open
// display by then (display.h), on every way out through exit: a normal end, RuntimeError, and the
// signals that end the game (signals.h).
void InstallSdlBackend();
