// sdl_backend.h -- the SDL2 backend that the game runs on.
#pragma once

// Installs the SDL2 backend: full-screen OpenGL displays (the picture display draws its
// pictures with OpenGL too), the system's input events, frame pacing and the audio device.
// From here on, every way out of the process closes the open display and gives the desktop its
// own mode back: a normal end or RuntimeError (both through exit), SIGINT, SIGTERM and SIGHUP.
void InstallSdlBackend();
