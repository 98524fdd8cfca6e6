// screens.cpp -- the display changes and the picture screens.
#include "shell/screens.h"

#include <memory>
#include <string>

#include "level/level.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/image/image.h"
#include "platform/image/pictureload.h"
#include "platform/input.h"
#include "platform/loaderror.h"
#include "platform/system.h"

namespace {

constexpr int SCREENWIDTH = 1024;
constexpr int SCREENHEIGHT = 768;
constexpr int SCREENDEPTH = 32;
constexpr int SCREENHZ = 60;
constexpr int INTROFRAMES = 251;
constexpr int DISPLAYWAIT = 50;  // ms between closing one display and opening the next
constexpr int ENDMARGIN = 12;    // the level ends this far before its last column's right edge

// " on X display :0", where the platform names the display.
std::string ondisplay() {
  const std::string name = DisplayName();
  return name.empty() ? "" : " on " + name;
}

void openpicturedisplay() {
  if (!Graphics(SCREENWIDTH, SCREENHEIGHT, SCREENDEPTH, SCREENHZ, 0))
    RuntimeError("Couldn't open a 1024x768 full-screen display" + ondisplay() +
                 " (no screen or no OpenGL)\n");
}

// The picture a background load gave; a fault shows only now.
std::shared_ptr<TImage> takepicture(PictureLoad& load) {
  std::string why;
  std::shared_ptr<TImage> picture = load.Take(why);
  if (!picture) LoadFailed(load.Path(), why);
  return picture;
}

void showpicture(const std::shared_ptr<TImage>& picture) {
  Cls();
  DrawImage(picture, 0.0f, 0.0f, 0);
  Flip(1);
}

}  // namespace

void showintros() {
  // The first picture decodes while the display opens, on a thread that calls no SDL function
  // since SDL starts meanwhile; the second from the first one's first frame on, so that nothing
  // but its upload and drawing delays that frame. Each is taken, and a fault in it reported,
  // where it is first needed: the first once the display is open and the pointer hidden.
  PictureLoad first("Graphics/intro.png", AUTOIMAGEFLAGS, PictureLoad::NoSdl{});
  openpicturedisplay();
  HideMouse();
  std::unique_ptr<PictureLoad> second;
  {
    std::shared_ptr<TImage> intro = takepicture(first);
    showpicture(intro);
    second = std::make_unique<PictureLoad>("Graphics/intro2.png", AUTOIMAGEFLAGS);
    // No input is read here: presses wait in the queue for the second intro's first test.
    for (int i = 1; i < INTROFRAMES; i++) showpicture(intro);
  }
  std::shared_ptr<TImage> intro2 = takepicture(*second);
  do {
    showpicture(intro2);
  } while (KeyHit(KEYSPACE) == 0);
}

void openplaydisplay() {
  EndGraphics();
  Delay(DISPLAYWAIT);
  if (!GLGraphics(SCREENWIDTH, SCREENHEIGHT, SCREENDEPTH, SCREENHZ,
                  GRAPHICSBACKBUFFER | GRAPHICSDEPTHBUFFER))
    RuntimeError("Couldn't open a 1024x768 full-screen OpenGL display" + ondisplay() + "\n");
}

void checklevelend() {
  // In 64 bits, so that no MAPWIDTH overflows; the float's value is compared exactly.
  long long limit = static_cast<long long>(MAPWIDTH) * CELLSIZE - ENDMARGIN;
  if (static_cast<double>(ballx) > static_cast<double>(limit)) showending();
}

void showending() {
  // The frame drawn so far is never presented.
  EndGraphics();
  Delay(DISPLAYWAIT);
  SetGraphicsDriver(PictureDriver(), GRAPHICSBACKBUFFER);
  openpicturedisplay();
  // Decoded on a thread of its own, while this one waits ready to take a signal.
  PictureLoad load("Graphics/ending.png", AUTOIMAGEFLAGS);
  std::shared_ptr<TImage> ending = takepicture(load);
  HideMouse();
  do {
    showpicture(ending);
  } while (KeyDown(KEYSPACE) == 0);
  End();
}
