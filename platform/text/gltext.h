// gltext.h -- debug text over the open OpenGL display.
#pragma once

#include <string>

// Draws text with the fixed 8 x 16 glyphs of platform/text/glyphs.h, the first character's top-left
// corner at display pixel (x, y) from the display's top-left corner, each character 8 pixels
// right of the one before. The pixels of a glyph are drawn in the current OpenGL colour and
// blended as the current blending says; the rest of its cell is left as it is. Bytes outside 32
// to 127 take a blank cell. Untextured and without the depth test, whatever is enabled; leaves
// every OpenGL state as it found it. Draws nothing when no display is open.
void GLDrawText(const std::string& text, int x, int y);
