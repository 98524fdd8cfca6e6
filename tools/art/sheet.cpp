// sheet.cpp -- which picture goes into which cell of the tile sheet.
#include "tools/art/sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "autotile/autotile.h"
#include "tools/art/noise.h"
#include "tools/art/paint.h"
#include "tools/art/sprites.h"

namespace {

class Layout {
 public:
  Layout(const Ground& ground, const Font& bold)
      : ground(ground),
        palette(ground.palette),
        bold(bold),
        sheet(SHEETCELLS * CELL, SHEETCELLS * CELL) {}

  void put(int n, const Shader& shader) {
    paint(sheet, (n % SHEETCELLS) * CELL, (n / SHEETCELLS) * CELL, shader);
    done[n] = true;
  }
  void put(int n, const Image& picture) {
    int left = (n % SHEETCELLS) * CELL, top = (n / SHEETCELLS) * CELL;
    for (int y = 0; y < CELL; y++)
      for (int x = 0; x < CELL; x++) sheet.set(left + x, top + y, picture.get(x, y));
    done[n] = true;
  }

  void autotiles();
  void faces();
  void specials();
  void bar();
  void decorations();

  const Ground& ground;
  const Palette& palette;
  const Font& bold;
  Image sheet;
  std::array<bool, SHEETCELLS * SHEETCELLS> done{};
};

// Grass (set 0) and stone (set 1): each filled entry of the pattern table drawn for the
// neighbourhood it fits; the cells of empty entries show the plain ground with a decoration.
void Layout::autotiles() {
  int variety = 0;
  for (int set = 0; set < 2; set++) {
    for (int k = 0; k < PATTERNCOUNT; k++) {
      int n = set * PATTERNCOUNT + k;
      if (tile_matrix[k]) {
        Joins joins = Joins::frompattern(tile_matrix[k]->pattern);
        put(n, [this, set, joins](float x, float y) { return ground.autotile(set, joins, x, y); });
      } else {
        // Decorations 0 to 6 dress grass, 7 to 12 dress stone.
        int design = set == 0 ? variety % 7 : 7 + variety % 6;
        put(n, decoration(ground, design + DECORATIONS * (variety / 7)));
        variety++;
      }
    }
  }
}

// Front faces: the plain face of a lone block, and the left end, middle and right end of a row.
void Layout::faces() {
  struct Face {
    int cell;
    bool left, right;
  };
  for (Face f : {Face{1, true, true}, Face{FRONTLEFTEND - 1, true, false},
                 Face{FRONTMIDDLE - 1, false, false}, Face{FRONTRIGHTEND - 1, false, true}})
    put(f.cell, [this, f](float x, float y) { return ground.face(x, y, f.left, f.right); });
}

void Layout::specials() {
  // The switch and what it becomes: grass drawn for the four-edges neighbourhood they share.
  Joins cross = Joins::frompattern(tile_matrix[49]->pattern);
  put(48, switchtile(ground, cross));
  put(49, [this, cross](float x, float y) { return ground.autotile(0, cross, x, y); });

  // Erased ground: bare dirt.
  put(130, [this](float x, float y) { return ground.dirt(x, y); });

  // Grass in the shadow of a raised block, where front-face fitting puts each value. Open edges
  // face the block; shadows fall toward the right and the viewer.
  struct Shadow {
    int cell;
    std::vector<std::pair<int, int>> blocks;  // neighbour offsets holding the block
  };
  const Shadow shadows[] = {
      {GROUNDFRONT - 1, {{0, -1}}},
      {GROUNDFRONTJOINED - 1, {{0, -1}, {-1, -1}}},
      {GROUNDSIDE - 1, {{-1, 0}}},
      {GROUNDSIDEBACK - 1, {{-1, 0}, {-1, -1}}},
      {GROUNDSIDECORNER - 1, {{-1, 0}, {0, -1}, {-1, -1}}},
      {GROUNDCORNER - 1, {{-1, -1}}},
  };
  for (const Shadow& s : shadows) {
    Joins joins = Joins::all();
    Blocks blocks;
    for (auto [dx, dz] : s.blocks) {
      joins.at[dx + 1][dz + 1] = false;
      blocks.at[dx + 1][dz + 1] = true;
    }
    put(s.cell, [this, joins, blocks](float x, float y) {
      return ground.shadowed(ground.autotile(0, joins, x, y), blocks, x, y);
    });
  }

  put(135, ballsprite(palette, true));
  put(137, orbsprite(palette));
  put(151, ballshadow());
  put(208, crumbleslab(ground, 1));
  put(209, crumbleslab(ground, 1));
  put(230, orbbase(ground, false));
  put(231, orbbase(ground, true));
  put(BLOCKEDCELL, blockedhatch(palette));
}

// The bottom bar: the left strip, the seven-cell label, the orb icon and the digits. Only the
// upper 51 rows of the bar's cells show on the screen.
void Layout::bar() {
  put(136, barstrip(palette));

  Image label(7 * CELL, CELL);
  paint(
      label, 0, 0,
      [this](float, float) {
        return Colour{0, 0, 0, 0};
      },
      7 * CELL);
  for (int y = 0; y < CELL; y++) {
    for (int x = 0; x < 7 * CELL; x++) {
      // A rounded panel from 4 to 444 across and 4 to 48 down.
      float px = x + 0.5f, py = y + 0.5f;
      float qx = std::fabs(px - 224) - (216 - 12), qy = std::fabs(py - 26) - (22 - 12);
      float box = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                  std::min(std::max(qx, qy), 0.0f) - 12;
      Colour c = mix(palette["panel_light"], palette["panel_dark"], smoothstep(6.0f, 46.0f, py));
      c = mix(c, palette["gold"], smoothstep(-3.5f, -2.5f, box));
      c = mix(c, palette["panel_dark"], smoothstep(-1.2f, -0.2f, box));
      c.a = smoothstep(0.5f, -0.5f, box);
      label.set(x, y, c);
    }
  }
  TextStyle gold{palette["gold_light"],
                 palette["gold"],
                 palette["panel_dark"],
                 2.0f,
                 Colour{0, 0, 0, 0.5f},
                 2,
                 2};
  drawtext(label, bold, "TILTBALL", 32, 224, 39, gold, Align::centre);
  for (int k = 0; k < 7; k++) put(152 + k, label.crop(k * CELL, 0, CELL, CELL));

  // The icon: an orb, then a times sign just before the count's first digit.
  put(216, [this](float x, float y) { return orbsprite(palette)(x, y + 8); });
  Image times(CELL, CELL);
  TextStyle white{palette["flower_white"],
                  palette["stone_light"],
                  palette["panel_dark"],
                  2.0f,
                  Colour{0, 0, 0, 0},
                  0,
                  0};
  drawtext(times, bold, "\xC3\x97", 24, 11, 36, white, Align::centre);
  put(217, times);

  // Digits 0 to 5 in 218 to 223, 6 to 9 in 234 to 237, each within the 24 pixels before the
  // next digit's place.
  int size = 40;
  while (size > 10 && bold.measure("0", size) > 22) size--;
  for (int d = 0; d < 10; d++) {
    Image glyph(CELL, CELL);
    drawtext(glyph, bold, std::string(1, static_cast<char>('0' + d)), size, 12, 42, gold,
             Align::centre);
    put(d < 6 ? 218 + d : 228 + d, glyph);
  }
}

// Every other cell: floor and decoration tiles for painting by hand.
void Layout::decorations() {
  int n = 0;
  for (int cell = 0; cell < SHEETCELLS * SHEETCELLS; cell++) {
    if (done[cell]) continue;
    put(cell, decoration(ground, n++));
  }
}

}  // namespace

Image makesheet(const Ground& ground, const Font& bold) {
  Layout layout(ground, bold);
  layout.autotiles();
  layout.faces();
  layout.specials();
  layout.bar();
  layout.decorations();
  return layout.sheet;
}

Image sheetcell(const Image& sheet, int n) {
  return sheet.crop((n % SHEETCELLS) * CELL, (n / SHEETCELLS) * CELL, CELL, CELL);
}
