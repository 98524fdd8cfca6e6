// makeglyphs.cpp -- the build-time tool that rasterises the debug text's glyphs: codes 32 to 126
// from a monospaced TrueType font, one bit per pixel, each in a cell of 8 x 16 pixels with the
// baseline at a fixed row; code 127 is drawn as a hollow box. Writes the glyph table as a C++
// source file.
//
//   makeglyphs FONT.ttf OUTPUT.cpp
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int WIDTH = 8;
constexpr int HEIGHT = 16;
constexpr int FIRST = 32;
constexpr int LAST = 127;
// The pixel size at which DejaVu Sans Mono advances 8 pixels, and the row (from the top) that
// the baseline lies under: 12 rows for capitals and ascenders, 4 for descenders.
constexpr int PIXELSIZE = 13;
constexpr int BASELINE = 12;

// One glyph, rows from the top, bit 7 the leftmost pixel.
struct Glyph {
  unsigned char rows[HEIGHT] = {};
};

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "makeglyphs: %s\n", why.c_str());
  std::exit(1);
}

// Copies a 1-bit FreeType bitmap into the cell, its left edge at column left and its top at
// row top; what falls outside the cell is dropped.
void place(const FT_Bitmap& bitmap, int left, int top, Glyph& g) {
  for (unsigned y = 0; y < bitmap.rows; y++) {
    const unsigned char* row = bitmap.buffer + int(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; x++) {
      if (!(row[x / 8] & (0x80 >> (x % 8)))) continue;
      const int cx = left + int(x), cy = top + int(y);
      if (cx >= 0 && cx < WIDTH && cy >= 0 && cy < HEIGHT) g.rows[cy] |= 0x80 >> cx;
    }
  }
}

Glyph render(FT_Face face, int code) {
  Glyph g;
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
  if (index == 0) fail("the font has no glyph for code " + std::to_string(code));
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
    fail("cannot render code " + std::to_string(code));
  const FT_GlyphSlot slot = face->glyph;
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && slot->bitmap.rows > 0)
    fail("code " + std::to_string(code) + " did not render one bit per pixel");
  // A glyph that reaches past the cell's right edge moves left as far as it needs to and can.
  int left = slot->bitmap_left;
  if (left + int(slot->bitmap.width) > WIDTH) left = std::max(0, WIDTH - int(slot->bitmap.width));
  place(slot->bitmap, left, BASELINE - slot->bitmap_top, g);
  return g;
}

// Code 127 has no picture of its own in text fonts: a hollow box the size of a capital.
Glyph box() {
  Glyph g;
  for (int y = 2; y < BASELINE; y++) g.rows[y] = (y == 2 || y == BASELINE - 1) ? 0x7E : 0x42;
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: makeglyphs FONT.ttf OUTPUT.cpp");
  const std::string font = argv[1], output = argv[2];

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) fail("FreeType does not start");
  if (FT_New_Face(library, font.c_str(), 0, &face) != 0) fail(font + ": cannot read the font");
  if (FT_Set_Pixel_Sizes(face, 0, PIXELSIZE) != 0) fail(font + ": cannot be sized");

  Glyph glyphs[LAST - FIRST + 1];
  for (int code = FIRST; code < LAST; code++) {
    glyphs[code - FIRST] = render(face, code);
    if (face->glyph->advance.x != WIDTH * 64)
      fail(font + ": code " + std::to_string(code) + " does not advance one cell");
  }
  glyphs[LAST - FIRST] = box();
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  std::string name = font.substr(font.find_last_of('/') + 1);
  std::string out;
  out += "// glyphs.cpp -- the debug text's glyphs, rasterised from " + name +
         " at build time by\n// makeglyphs; not to be edited.\n";
  out += "#include \"platform/text/glyphs.h\"\n\n";
  out += "const uint8_t GLYPHS[GLYPHCOUNT][GLYPHHEIGHT] = {\n";
  for (int code = FIRST; code <= LAST; code++) {
    const Glyph& g = glyphs[code - FIRST];
    char line[16];
    out += "    // " + std::to_string(code);
    if (code < LAST) out += std::string(" '") + char(code) + "'";
    out += "\n    {";
    // Rows from the bottom, as glBitmap takes them.
    for (int y = HEIGHT - 1; y >= 0; y--) {
      std::snprintf(line, sizeof line, "0x%02X%s", g.rows[y], y > 0 ? ", " : "");
      out += line;
    }
    out += "},\n";
  }
  out += "};\n";

  std::ofstream file(output, std::ios::binary);
  file << out;
  file.close();
  if (!file) fail(output + ": cannot be written");
  return 0;
}
