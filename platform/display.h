// display.h -- full-screen displays, presentation and the 2-D picture drawing.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"  // the display flags, GRAPHICSBACKBUFFER and GRAPHICSDEPTHBUFFER

struct TImage;

// A display driver: the 2-D picture driver draws whole pictures (Cls, DrawImage); the plain
// OpenGL driver leaves all drawing to the game's own OpenGL calls.
struct TGraphicsDriver {
  bool opengl;
};
TGraphicsDriver* PictureDriver();
TGraphicsDriver* GLDriver();

// Makes driver current, with defaultflags added to the flags of every later Graphics call.
void SetGraphicsDriver(TGraphicsDriver* driver, int defaultflags = GRAPHICSBACKBUFFER);

// Opens a display with the current driver (closing any open one first): full screen when depth
// is not 0, in the mode closest to width x height at hz. Takes the pending input events without
// counting them and clears all key and mouse state. Gives false when no display can be opened.
// The way out closes the open display first of all (ExitProcess, signals.h).
bool Graphics(int width, int height, int depth = 0, int hz = 60, int flags = 0);

// Selects the plain OpenGL driver, then opens a display as Graphics does.
bool GLGraphics(int width, int height, int depth = 0, int hz = 60,
                int flags = GRAPHICSBACKBUFFER | GRAPHICSDEPTHBUFFER);

// Takes the pending input events without counting them, clears all input state, then closes the
// open display and gives the screen its mode back. Does nothing when no display is open.
void EndGraphics();

// Presents the back buffer: 1 at the vertical blank, -1 paced to the display's refresh rate.
// Takes no input events. The first frame presented starts the sound output.
void Flip(int sync = 1);

// The display the backend opens its displays on, as a line naming it would give it ("X display
// :0"); empty where it has no name.
std::string DisplayName();

// Size of the open display in pixels (0 with none open).
int GraphicsWidth();
int GraphicsHeight();

// The mouse pointer over the display, kept across display changes.
void HideMouse();
void ShowMouse();

// 2-D picture drawing on a picture display.
void Cls();
void DrawImage(const std::shared_ptr<TImage>& image, float x, float y, int frame = 0);
void SetColor(int r, int g, int b);
void SetClsColor(int r, int g, int b);
