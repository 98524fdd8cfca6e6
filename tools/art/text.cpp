// text.cpp -- FreeType glyph rendering and the styled drawing of text masks.
#include "tools/art/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

// Turns UTF-8 text into per-pixel coverage masks with FreeType and draws them styled into an
// Image. Font owns a FreeType library and face through the hidden Face struct. measure and render
// both set the face's pixel size and walk the glyphs through layout, which decodes code points,
// kerns each pair and hands each loaded glyph and its pen position to a callback. drawtext renders
// the mask with a pad wide enough for the outline and grows a copy for the outline and shadow. It
// then blends shadow, outline and gradient fill in that order, so each layer covers the one
// before.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

// A failure at either step ends the tool through toolfail, so measure and render use face_->face
// without checking it.
Font::Font(const std::string& path) : face_(std::make_unique<Face>()) {
  if (FT_Init_FreeType(&face_->library) != 0) toolfail("FreeType does not start");
  if (FT_New_Face(face_->library, path.c_str(), 0, &face_->face) != 0)
    toolfail(path + ": cannot read the font");
}

// The face goes before the library that made it; each handle starts null, so each is checked.
Font::~Font() {
  if (face_->face) FT_Done_Face(face_->face);
  if (face_->library) FT_Done_FreeType(face_->library);
}

namespace {

// Decodes by the lead byte: below 0x80 one byte, 110xxxxx two, 1110xxxx three, anything else four.
// For example C3 A9 gives (0xC3 & 0x1F) << 6 | (0xA9 & 0x3F) = 0xE9. A sequence cut short by the
// end keeps the bits it has, and the index jumps past the end, which ends the loop.
std::vector<uint32_t> codepoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); k++)
      cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

// Walks text's glyphs at the face's current size, kerned: load(glyph, flags) is FreeType's
// load, then visit(slot, pen) with the pen in 26.6 before the glyph's advance is added.
template <typename Visit>
int layout(FT_Face face, const std::string& text, FT_Int32 flags, Visit visit) {
  int pen = 0;
  FT_UInt previous = 0;
  for (uint32_t cp : codepoints(text)) {
    FT_UInt glyph = FT_Get_Char_Index(face, cp);
    // Glyph index 0 (a character the face lacks) is stored as previous, so the glyph after it is
    // not kerned.
    if (previous && glyph && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern);
      // With FT_KERNING_DEFAULT the kerning comes in 26.6, the same unit as the pen.
      pen += kern.x;
    }
    previous = glyph;
    // A glyph that fails to load gets no visit and no advance, yet it still counts as previous for
    // kerning.
    if (FT_Load_Glyph(face, glyph, flags) != 0) continue;
    visit(face->glyph, pen);
    pen += face->glyph->advance.x;
  }
  return pen;
}

}  // namespace

int Font::measure(const std::string& text, int px) const {
  FT_Face face = face_->face;
  FT_Set_Pixel_Sizes(face, 0, px);
  int pen = layout(face, text, FT_LOAD_DEFAULT, [](FT_GlyphSlot, int) {});
  // Rounds the 26.6 total up to whole pixels: 650 becomes (650 + 63) / 64 = 11.
  return (pen + 63) / 64;
}

TextMask Font::render(const std::string& text, int px, int pad) const {
  FT_Face face = face_->face;
  FT_Set_Pixel_Sizes(face, 0, px);
  // FreeType gives these metrics in 26.6 with the descender negative, hence the division by 64 and
  // the sign flip.
  int ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
  int descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
  TextMask mask;
  // One spare pixel on each side besides the pad lets bitmaps that reach past the pen or the
  // advance fit; anything still outside is clipped below.
  mask.width = measure(text, px) + 2 * pad + 2;
  mask.height = ascent + descent + 2 * pad;
  mask.baseline = pad + ascent;
  mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0.0f);
  layout(face, text, FT_LOAD_RENDER, [&](FT_GlyphSlot slot, int pen) {
    const FT_Bitmap& bitmap = slot->bitmap;
    // The pen is truncated to a whole pixel, then shifted past the left pad and the spare pixel.
    int ox = pad + 1 + pen / 64 + slot->bitmap_left;
    int oy = mask.baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; row++) {
      for (unsigned col = 0; col < bitmap.width; col++) {
        int x = ox + static_cast<int>(col), y = oy + static_cast<int>(row);
        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) continue;
        float v = bitmap.buffer[row * bitmap.pitch + col] / 255.0f;
        float& c = mask.coverage[static_cast<size_t>(y) * mask.width + x];
        // The maximum rather than a sum keeps overlapping glyphs at or below full coverage.
        c = std::max(c, v);
      }
    }
  });
  return mask;
}

namespace {

// The mask grown by radius pixels, with a soft last pixel.
TextMask grow(const TextMask& mask, float radius) {
  // Dilates by a disc. Each pixel takes its strongest neighbour in the original mask, weighted by
  // distance: the weight falls from 1 to 0 between radius - 0.5 and radius + 0.5. With radius 2,
  // offset (1,1) at d = 1.41 weighs 1 and offset (2,0) weighs 0.5.
  TextMask out = mask;
  int r = static_cast<int>(std::ceil(radius));
  for (int y = 0; y < mask.height; y++) {
    for (int x = 0; x < mask.width; x++) {
      float best = 0;
      // Stops scanning rows once the pixel reaches full coverage, since nothing exceeds 1.
      for (int dy = -r; dy <= r && best < 1; dy++) {
        for (int dx = -r; dx <= r; dx++) {
          float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          if (weight > 0) best = std::max(best, mask.at(x + dx, y + dy) * weight);
        }
      }
      out.coverage[static_cast<size_t>(y) * mask.width + x] = best;
    }
  }
  return out;
}

}  // namespace

void drawtext(Image& image, const Font& font, const std::string& text, int px, int x, int y,
              const TextStyle& style, Align align) {
  // The pad is the outline width rounded up plus 2, so the grown mask fits; a width of 1.5 gives a
  // pad of 4.
  int pad = static_cast<int>(std::ceil(style.outlinewidth)) + 2;
  TextMask mask = font.render(text, px, pad);
  // render put the pen origin at pad + 1 in the mask, so this lands the origin on x.
  int left = x - pad - 1;
  // Recovers the advance that measure gave from the width render built.
  int advance = mask.width - 2 * pad - 2;
  if (align == Align::centre) left -= advance / 2;
  if (align == Align::right) left -= advance;
  int top = y - mask.baseline;
  // Without an outline the shadow takes the plain glyph shape.
  TextMask outer = style.outlinewidth > 0 ? grow(mask, style.outlinewidth) : mask;
  if (style.shadow.a > 0) {
    for (int my = 0; my < mask.height; my++)
      for (int mx = 0; mx < mask.width; mx++)
        image.blend(left + mx + style.shadowdx, top + my + style.shadowdy, style.shadow,
                    outer.at(mx, my));
  }
  if (style.outlinewidth > 0) {
    for (int my = 0; my < mask.height; my++)
      for (int mx = 0; mx < mask.width; mx++)
        image.blend(left + mx, top + my, style.outline, outer.at(mx, my));
  }
  // The gradient runs from top at 0.73 px above the baseline to bottom at the baseline, clamped
  // outside that band. At px 40 the cap is 29.2, so a row 14.6 above the baseline gets t = 0.5,
  // and descenders take the bottom colour.
  float capheight = px * 0.73f;
  for (int my = 0; my < mask.height; my++) {
    float t = std::clamp((my - (mask.baseline - capheight)) / capheight, 0.0f, 1.0f);
    Colour fill = mix(style.top, style.bottom, t);
    for (int mx = 0; mx < mask.width; mx++) image.blend(left + mx, top + my, fill, mask.at(mx, my));
  }
}
