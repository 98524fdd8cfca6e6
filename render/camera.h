// camera.h -- the first step of every game frame: clear, projection and drawing state.
#pragma once

// Every z the game's drawing steps draw is moved by this: on the 1024 x 768 display it puts row
// 0 of the level at the top of the screen.
constexpr int VIEWZOFF = -384;

// Clears colour and depth (with the clear values set by the previous frame), loads the tilted
// orthographic projection (x 0 to GraphicsWidth(); y and z within +-(GraphicsHeight() / 2) x
// sin 45, rotated 45 degrees about x), sets the clear values (0.5, 0.5, 0.8, 0) and 1, blending
// by source alpha, the depth test with GL_LESS and an identity modelview. On the 1024 x 768
// display a point (x, y, z) lands at column x, row 384 + z - y. Gives ox = truncint(-mapx), taken
// before this frame's scroll.
int setcamera();
