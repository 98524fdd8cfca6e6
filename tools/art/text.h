// text.h -- text set in a TrueType font through FreeType, drawn into pictures with a gradient
// fill, an outline and a drop shadow.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/art/image.h"

// The coverage of a line of text: 0 to 1 per pixel, the baseline at row baseline.
struct TextMask {
  int width = 0, height = 0, baseline = 0;
  std::vector<float> coverage;
  float at(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : coverage[y * width + x];
  }
};

class Font {
 public:
  // Opens the font file; a file FreeType cannot read ends the tool.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The line text (UTF-8) at pixel size px, kerned, with pad pixels of margin all round.
  TextMask render(const std::string& text, int px, int pad = 0) const;
  // Advance width of text at px.
  int measure(const std::string& text, int px) const;

 private:
  struct Face;
  std::unique_ptr<Face> face_;
};

struct TextStyle {
  Colour top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // fill, from the top of the letters to the baseline
  Colour outline{0, 0, 0, 0};
  float outlinewidth = 0;
  Colour shadow{0, 0, 0, 0};
  int shadowdx = 0, shadowdy = 0;
};

enum class Align { left, centre, right };

// Draws text with its baseline at row y: starting at x, centred on x or ending at x.
void drawtext(Image& image, const Font& font, const std::string& text, int px, int x, int y,
              const TextStyle& style, Align align = Align::left);
