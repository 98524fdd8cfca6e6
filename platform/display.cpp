// display.cpp -- displays and picture drawing, above the backend seam.
#include "platform/display.h"

#include "platform/backend.h"
#include "platform/image/picture.h"
#include "platform/input.h"
#include "platform/signals.h"
#include "platform/sound/sound.h"

namespace {

// Graphics copies the driver's opengl flag into the DisplayMode it asks the backend to open.
TGraphicsDriver picture_driver{false};
TGraphicsDriver gl_driver{true};

// The single instance is display. The draw colour tints DrawImage and the clear colour fills Cls.
// pointer_hidden outlives each display and is reapplied by Graphics.
struct DisplayState {
  TGraphicsDriver* driver = &picture_driver;
  int default_flags = GRAPHICSBACKBUFFER;
  bool open = false;
  int width = 0;
  int height = 0;
  bool pointer_hidden = false;
  int draw_r = 255, draw_g = 255, draw_b = 255;
  int cls_r = 0, cls_g = 0, cls_b = 0;
};

DisplayState display;

}  // namespace

TGraphicsDriver* PictureDriver() {
  return &picture_driver;
}
TGraphicsDriver* GLDriver() {
  return &gl_driver;
}

// A null driver falls back to the picture driver. The default flags are ORed into the flags of
// every later Graphics call.
void SetGraphicsDriver(TGraphicsDriver* driver, int defaultflags) {
  display.driver = driver ? driver : &picture_driver;
  display.default_flags = defaultflags;
}

// Any open display is closed first, and input is reset whether or not the new one opens. On
// failure open stays false and the size stays 0 from EndGraphics.
bool Graphics(int width, int height, int depth, int hz, int flags) {
  ExitIfSignalled();
  EndGraphics();
  DisplayMode mode;
  mode.width = width;
  mode.height = height;
  mode.depth = depth;
  mode.hz = hz;
  mode.flags = flags | display.default_flags;
  mode.opengl = display.driver->opengl;
  bool opened = CurrentBackend().OpenDisplay(mode);
  ResetInput();
  if (!opened) return false;
  display.open = true;
  display.width = width;
  display.height = height;
  // A new picture display starts with the drawing state at its defaults.
  display.draw_r = display.draw_g = display.draw_b = 255;
  display.cls_r = display.cls_g = display.cls_b = 0;
  CurrentBackend().SetPointerVisible(!display.pointer_hidden);
  return true;
}

bool GLGraphics(int width, int height, int depth, int hz, int flags) {
  // The GL driver and these default flags stay in force for later plain Graphics calls too.
  SetGraphicsDriver(&gl_driver, GRAPHICSBACKBUFFER);
  return Graphics(width, height, depth, hz, flags);
}

void EndGraphics() {
  // Input is cleared before the backend closes the display.
  if (!display.open) return;
  ResetInput();
  CurrentBackend().CloseDisplay();
  display.open = false;
  display.width = 0;
  display.height = 0;
}

void Flip(int sync) {
  ExitIfSignalled();
  // With no display open, nothing is presented and sound output is not started.
  if (!display.open) return;
  CurrentBackend().Present(sync);
  // The audio device answers on a thread of its own while the game goes on; asked for once the
  // first frame is up, so that its driver search does not hold that frame back.
  StartSoundOutput();
}

std::string DisplayName() {
  return CurrentBackend().DisplayName();
}

// 0 while no display is open.
int GraphicsWidth() {
  return display.width;
}
int GraphicsHeight() {
  return display.height;
}

// The flag is kept so that the next display Graphics opens hides the pointer as well.
void HideMouse() {
  display.pointer_hidden = true;
  CurrentBackend().SetPointerVisible(false);
}

void ShowMouse() {
  display.pointer_hidden = false;
  CurrentBackend().SetPointerVisible(true);
}

void Cls() {
  if (display.open) CurrentBackend().ClearPicture(display.cls_r, display.cls_g, display.cls_b);
}

// A null image, a closed display or a frame outside the image's pixmaps draws nothing, without an
// error.
void DrawImage(const std::shared_ptr<TImage>& image, float x, float y, int frame) {
  if (!display.open || !image || frame < 0 || frame >= static_cast<int>(image->pixmaps.size()))
    return;
  CurrentBackend().DrawPicture(*image, frame, x, y, display.draw_r, display.draw_g, display.draw_b);
}

// The values are stored as given, without clamping. Graphics sets them back to white when a
// display opens.
void SetColor(int r, int g, int b) {
  display.draw_r = r;
  display.draw_g = g;
  display.draw_b = b;
}

void SetClsColor(int r, int g, int b) {
  display.cls_r = r;
  display.cls_g = g;
  display.cls_b = b;
}
