// sdl_letterbox.h -- where a picture of the game's size sits in a drawable of another size:
// scaled to fit, its aspect kept, centred with bars around it; and the pointer mapped back.
#pragma once

struct Letterbox {
  int x = 0;  // the picture's top-left corner in drawable pixels, y from the top
  int y = 0;
  int w = 0;  // its size on the drawable
  int h = 0;
};

// The largest rectangle of picture_w x picture_h's aspect that fits drawable_w x drawable_h,
// centred.
Letterbox FitPicture(int picture_w, int picture_h, int drawable_w, int drawable_h);

// The picture pixel under drawable point (px, py), clamped to the picture.
void PictureFromDrawable(const Letterbox& box, int picture_w, int picture_h, double px, double py,
                         int* x, int* y);
