// pictures.cpp -- composing the three pictures: scene, panel, text and sprites.
#include "tools/art/pictures.h"

#include <algorithm>
#include <cmath>

#include "level/level.h"
#include "tools/art/noise.h"
#include "tools/art/paint.h"
#include "tools/art/scene.h"
#include "tools/art/sheet.h"
#include "tools/art/sprites.h"

namespace {

constexpr int WIDTH = 1024, HEIGHT = 768;

// The sky, then sixteen columns of the scene starting at column first.
Image background(const PictureKit& kit, int first) {
  Image out(WIDTH, HEIGHT, kit.palette["sky"]);
  for (int y = 0; y < HEIGHT; y++)
    for (int x = 0; x < WIDTH; x++)
      out.set(x, y,
              mix(kit.palette["sky"], kit.palette["sky_low"], y / static_cast<float>(HEIGHT)));
  LevelText part;
  // Each row gives 16 columns from first; main requires 48 columns, so first may be at most 32.
  for (const std::string& row : kit.scene.rows) part.rows.push_back(row.substr(first, 16));
  paintlevel(part);
  drawscene(out, kit.sheet, 16, GRIDHEIGHT - 1, 0, 0);
  return out;
}

// Darkens the whole picture by k toward the panel colour.
void dim(Image& out, const PictureKit& kit, float k) {
  // The veil has alpha k, so each opaque pixel moves k of the way toward panel_dark: 35% for the
  // instructions picture.
  Colour veil = withalpha(kit.palette["panel_dark"], k);
  for (int y = 0; y < HEIGHT; y++)
    for (int x = 0; x < WIDTH; x++) out.blend(x, y, veil);
}

// A translucent rounded panel with a gold border.
void panel(Image& out, const PictureKit& kit, int left, int top, int w, int h, float alpha) {
  const float r = 24;
  // The loop reaches two pixels past the box on each side, so the anti-aliased rim is drawn in
  // full.
  for (int y = top - 2; y < top + h + 2; y++) {
    for (int x = left - 2; x < left + w + 2; x++) {
      float px = x + 0.5f, py = y + 0.5f;
      // qx and qy measure how far the pixel lies past the inner rectangle, which is the box shrunk
      // by r.
      float qx = std::fabs(px - (left + w / 2.0f)) - (w / 2.0f - r);
      float qy = std::fabs(py - (top + h / 2.0f)) - (h / 2.0f - r);
      // Rounded-box signed distance: negative inside, zero on the border, positive outside, with
      // corners rounded to radius r.
      float box =
          std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
      // The fill darkens from panel at the top toward panel_dark at the bottom.
      Colour fill =
          withalpha(mix(kit.palette["panel"], kit.palette["panel_dark"], (py - top) / h), alpha);
      // Coverage ramps over one pixel around the border, so the panel's edge is anti-aliased.
      out.blend(x, y, fill, smoothstep(0.5f, -0.5f, box));
      // The product of the two ramps is a gold band, about three pixels wide, lying just inside
      // the edge.
      out.blend(x, y, kit.palette["gold"],
                smoothstep(-4.5f, -3.5f, box) * smoothstep(-0.5f, -1.5f, box));
    }
  }
}

// The ball at size pixels (its cell scaled), with its shadow on the ground below.
void bigball(Image& out, const PictureKit& kit, int cx, int cy, int size, int ground) {
  Image ball(size, size), shadow(size, size);
  paint(ball, 0, 0, ballsprite(kit.palette, false), size);
  paint(shadow, 0, 0, ballshadow(), size);
  // The shadow goes down first so the ball covers it; it is centred on the ground line, not under
  // the ball's centre.
  out.draw(shadow, cx - size / 2, ground - size / 2);
  out.draw(ball, cx - size / 2, cy - size / 2);
}

void bigorb(Image& out, const PictureKit& kit, int cx, int cy, int size) {
  Image orb(size, size);
  paint(orb, 0, 0, orbsprite(kit.palette), size);
  // The orb sits size * 34 / 64 above cy rather than half its size: for 96 pixels, 51 instead of
  // 48.
  out.draw(orb, cx - size / 2, cy - size * 34 / 64);
}

TextStyle titlestyle(const Palette& p, float outline) {
  return TextStyle{
      p["gold_light"], p["gold"], p["panel_dark"], outline, Colour{0, 0, 0, 0.45f}, 5, 6};
}

TextStyle bodystyle(const Palette& p) {
  return TextStyle{
      p["flower_white"], p["stone_light"], p["panel_dark"], 2.0f, Colour{0, 0, 0, 0.35f}, 2, 2};
}

}  // namespace

Image intropicture(const PictureKit& kit) {
  const Palette& p = kit.palette;
  Image out = background(kit, 0);
  // The 800-pixel panel starting at 112 is centred on x = 512, the x every centred line of text
  // uses.
  panel(out, kit, 112, 150, 800, 330, 0.9f);
  drawtext(out, kit.bold, "TILTBALL", 136, 512, 318, titlestyle(p, 7), Align::centre);
  drawtext(out, kit.regular, "Steer the ball, gather the orbs, reach the end.", 30, 512, 390,
           bodystyle(p), Align::centre);
  drawtext(out, kit.regular, "a bouncing ball in a tilted world", 24, 512, 440,
           TextStyle{p["orb_light"], p["orb"], p["panel_dark"], 2, Colour{0, 0, 0, 0}, 0, 0},
           Align::centre);
  bigorb(out, kit, 176, 118, 96);
  bigorb(out, kit, 848, 118, 96);
  // The ball's centre is at 548 and its shadow at 612, so the ball seems to float above the
  // ground.
  bigball(out, kit, 512, 548, 140, 612);
  return out;
}

Image instructionspicture(const PictureKit& kit) {
  const Palette& p = kit.palette;
  // Columns 16 to 31, dimmed so the panel's text stands out.
  Image out = background(kit, 16);
  dim(out, kit, 0.35f);
  panel(out, kit, 72, 36, 880, 632, 0.9f);
  drawtext(out, kit.bold, "How to play", 60, 512, 118, titlestyle(p, 4), Align::centre);
  struct Line {
    int cell;
    const char* text;
    const char* more;
  };
  // Icons: the ball, a wall face, a cracked slab, an orb on its base, the scroll arrow.
  const Line lines[] = {
      {135, "Arrow keys steer the ball.", "Every bounce gives it a push the way you hold."},
      {43, "Walls knock the ball back.", "The far wall and the near edge keep it in play."},
      {CRUMBLETILE, "Cracked slabs crumble once touched.",
       "Land on one again and you fall through."},
      {231, "Collect the glowing orbs.", "The count shows at the bottom of the screen."},
      {-1, "The view rolls on by itself.", "Fall behind its left edge and you start again."},
  };
  Ground ground(p);
  int y = 160;
  for (const Line& line : lines) {
    // Cell 135 is drawn from the ball sprite, not from the sheet; 231 also gets cell 137 drawn 20
    // pixels above it, and -1 means the arrow.
    if (line.cell == 135) {
      Image ball(64, 64);
      paint(ball, 0, 0, ballsprite(p, false));
      out.draw(ball, 120, y);
    } else if (line.cell >= 0) {
      drawcell(out, kit.sheet, line.cell, 120, y);
      if (line.cell == 231) drawcell(out, kit.sheet, 137, 120, y - 20);
    } else {
      Image arrow(64, 64);
      // ground exists only to paint this arrow.
      paint(arrow, 0, 0, decoration(ground, 10));  // an arrow along the level
      out.draw(arrow, 120, y);
    }
    drawtext(out, kit.bold, line.text, 30, 212, y + 28, bodystyle(p));
    drawtext(out, kit.regular, line.more, 24, 212, y + 60, bodystyle(p));
    y += 94;
  }
  drawtext(out, kit.bold, "Reach the end of the level to win!", 32, 512, 642,
           TextStyle{p["orb_light"], p["orb"], p["panel_dark"], 3, Colour{0, 0, 0, 0.4f}, 2, 3},
           Align::centre);
  // A second, smaller panel, centred on 512, holds the key prompt.
  panel(out, kit, 312, 682, 400, 64, 0.95f);
  drawtext(out, kit.bold, "Press Space", 38, 512, 728, titlestyle(p, 3), Align::centre);
  return out;
}

Image endingpicture(const PictureKit& kit) {
  const Palette& p = kit.palette;
  // Columns 32 to 47, the last slice of the 48 the scene must have.
  Image out = background(kit, 32);
  panel(out, kit, 112, 170, 800, 330, 0.9f);
  drawtext(out, kit.bold, "Level complete!", 84, 512, 296, titlestyle(p, 6), Align::centre);
  drawtext(out, kit.regular, "You rolled all the way to the end.", 32, 512, 370, bodystyle(p),
           Align::centre);
  drawtext(out, kit.bold, "Press Space to end the game", 36, 512, 450, titlestyle(p, 3),
           Align::centre);
  // Three orbs at x = 392, 512 and 632, centred over the ball at 512.
  for (int k = 0; k < 3; k++) bigorb(out, kit, 392 + 120 * k, 200, 56);
  bigball(out, kit, 512, 560, 120, 618);
  return out;
}
