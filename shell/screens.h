// screens.h -- the display changes and the picture screens: the two intros, the play display,
// the level-end test and the ending.
//
// A display that cannot be opened, and a picture that cannot be loaded, end the program with a
// line on standard error saying what failed (exit status 255).
#pragma once

// Opens the picture display, hides the pointer, shows "Graphics/intro.png" for 251 frames and
// then "Graphics/intro2.png" until a Space press.
void showintros();

// Closes the picture display, waits 50 ms and opens the play display: full-screen OpenGL with a
// back buffer and a depth buffer.
void openplaydisplay();

// Once per frame, after the bar: shows the ending once ballx is past MAPWIDTH * 64 - 12.
void checklevelend();

// Closes the play display, waits 50 ms, opens a new picture display and shows
// "Graphics/ending.png" until Space is found held after a frame; then ends the process with
// exit status 0.
[[noreturn]] void showending();
