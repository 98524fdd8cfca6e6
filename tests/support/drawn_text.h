// drawn_text.h -- the debug text in recorded OpenGL calls, read back: each glWindowPos2i with the
// glBitmap calls that follow it, each bitmap matched against the glyph table. A bitmap that is
// no glyph, or not a whole 8 x 16 cell advancing 8 pixels, reads as '?'.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/glyphs.h"
#include "tests/support/recording_gl.h"

struct DrawnText {
  std::string text;
  int x = 0;  // the first character's top-left corner in display pixels, y from the top
  int y = 0;
};

inline char GlyphOf(const GLCall& bitmap) {
  const std::vector<double>& a = bitmap.args;
  if (a[0] != GLYPHWIDTH || a[1] != GLYPHHEIGHT || a[2] != 0 || a[3] != 0 || a[4] != GLYPHWIDTH ||
      a[5] != 0 || bitmap.texels.size() != size_t(GLYPHHEIGHT))
    return '?';
  for (int g = 0; g < GLYPHCOUNT; g++)
    if (std::memcmp(bitmap.texels.data(), GLYPHS[g], GLYPHHEIGHT) == 0) return char(FIRSTGLYPH + g);
  return '?';
}

inline std::vector<DrawnText> DrawnTexts(const std::vector<GLCall>& calls,
                                         int displayheight = 768) {
  std::vector<DrawnText> texts;
  bool open = false;
  for (const GLCall& c : calls) {
    if (c.name == "glWindowPos2i") {
      texts.push_back(DrawnText{"", int(c.args[0]), displayheight - int(c.args[1]) - GLYPHHEIGHT});
      open = true;
    } else if (c.name == "glBitmap" && open) {
      texts.back().text += GlyphOf(c);
    } else if (c.name != "glBitmap") {
      open = false;
    }
  }
  return texts;
}
