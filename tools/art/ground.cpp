// ground.cpp -- dirt, grass, stone paving and wall faces, and their autotile edges.
#include "tools/art/ground.h"

#include <algorithm>
#include <cmath>

#include "tools/art/noise.h"
#include "tools/art/paint.h"

Joins Joins::all() {
  Joins j;
  for (auto& column : j.at)
    for (bool& b : column) b = true;
  return j;
}

Joins Joins::none() {
  Joins j;
  for (auto& column : j.at)
    for (bool& b : column) b = false;
  j.at[1][1] = true;
  return j;
}

Joins Joins::frompattern(const int pattern[3][3]) {
  Joins j;
  for (int dx = 0; dx < 3; dx++)
    for (int dz = 0; dz < 3; dz++) j.at[dx][dz] = pattern[dx][dz] == 1;
  j.at[1][1] = true;
  return j;
}

float groundinset(const Joins& joins, float x, float y, float inset, float round) {
  // Work in the quarter of the cell that holds the point, measured from its corner.
  int qx = x < 32 ? 0 : 2, qz = y < 32 ? 0 : 2;
  float u = qx == 0 ? x : CELL - x;  // distance from the cell's side edge
  float v = qz == 0 ? y : CELL - y;  // distance from its top or bottom edge
  bool side = joins.at[qx][1], end = joins.at[1][qz], corner = joins.at[qx][qz];
  float d;
  if (!side && !end) {
    float k = inset + round;
    d = (u < k && v < k) ? round - std::hypot(k - u, k - v) : std::min(u, v) - inset;
  } else if (!side) {
    d = u - inset;
  } else if (!end) {
    d = v - inset;
  } else if (!corner) {
    d = std::hypot(u, v) - inset;
  } else {
    d = 32;
  }
  return std::min(d, 32.0f);
}

Ground::Ground(const Palette& p)
    : palette(p),
      dirt_(p["dirt"]),
      dirtdark_(p["dirt_dark"]),
      pebble_(p["pebble"]),
      grass_(p["grass"]),
      grassdark_(p["grass_dark"]),
      grasslight_(p["grass_light"]),
      grassedge_(p["grass_edge"]),
      stone_(p["stone"]),
      stonelight_(p["stone_light"]),
      stonedark_(p["stone_dark"]),
      stoneedge_(p["stone_edge"]),
      grout_(p["grout"]),
      face_(p["face"]),
      facelight_(p["face_light"]),
      facedark_(p["face_dark"]),
      mortar_(p["mortar"]),
      shadowtint_(p["shadow_tint"]) {}

namespace {

// The lighting of a slope whose outward normal is -gradient: 1 facing the light (from the top
// left), -1 facing away.
float slopelight(float gx, float gy) {
  float len = std::hypot(gx, gy);
  if (len < 1e-4f) return 0;
  return ((-gx) * -0.7071f + (-gy) * -0.7071f) / len;
}

}  // namespace

Colour Ground::dirt(float x, float y) const {
  float u = x / CELL, v = y / CELL;
  float n = fbm(u, v, 4, 3, 21);
  Colour c = mix(dirtdark_, dirt_, 0.25f + 0.75f * n);
  // Pebbles on a 6 x 6 lattice, about half the lattice cells holding one.
  constexpr int lattice = 6;
  float gx = u * lattice, gy = v * lattice;
  int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  for (int oy = -1; oy <= 1; oy++) {
    for (int ox = -1; ox <= 1; ox++) {
      int cx = ((ix + ox) % lattice + lattice) % lattice,
          cy = ((iy + oy) % lattice + lattice) % lattice;
      if (hashunit(cx, cy, 5) > 0.5f) continue;
      float px = ix + ox + 0.2f + 0.6f * hashunit(cx, cy, 6);
      float py = iy + oy + 0.2f + 0.6f * hashunit(cx, cy, 7);
      float r = (1.3f + 1.6f * hashunit(cx, cy, 8)) / (CELL / lattice);
      float dx = (gx - px) / r, dy = (gy - py) / r * 1.3f;
      float d = std::hypot(dx, dy);
      if (d < 1.2f) {
        Colour pebble = mix(pebble_, dirtdark_, std::clamp(dy * 0.6f + 0.3f, 0.0f, 1.0f));
        c = mix(c, pebble, smoothstep(1.0f, 0.8f, d));
      }
    }
  }
  return c;
}

Colour Ground::grass(float x, float y) const {
  float u = x / CELL, v = y / CELL;
  float n = fbm(u, v, 4, 2, 11);
  Colour c = mix(grassdark_, grass_, 0.35f + 0.65f * n);
  // Tufts: short upright strokes, light above and dark below.
  constexpr int lattice = 8;
  float gx = u * lattice, gy = v * lattice;
  int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
  int cx = ix % lattice, cy = iy % lattice;
  if (hashunit(cx, cy, 12) < 0.55f) {
    float px = ix + 0.25f + 0.5f * hashunit(cx, cy, 13);
    float py = iy + 0.3f + 0.4f * hashunit(cx, cy, 14);
    float dx = (gx - px) * 8, dy = (gy - py) * 8;  // in pixels
    for (int blade = -1; blade <= 1; blade++) {
      float bx = dx - blade * 1.6f + dy * 0.35f * blade;
      if (std::fabs(bx) < 0.7f && dy > -3.0f && dy < 1.0f)
        c = mix(c, dy < -1.0f ? grasslight_ : grassdark_, 0.7f);
    }
  }
  return c;
}

Colour Ground::stone(float x, float y) const {
  // Two by two slabs per cell, each a little different, with grout and bevelled edges.
  int i = x < 32 ? 0 : 1, j = y < 32 ? 0 : 1;
  float lx = x - 32 * i, ly = y - 32 * j;
  float tint = hashunit(i, j, 31);
  float n = fbm(x / CELL, y / CELL, 8, 2, 33);
  Colour c = mix(stonedark_, stonelight_, 0.45f + 0.25f * tint + 0.3f * (n - 0.5f));
  float e = std::min(std::min(lx, ly), std::min(32 - lx, 32 - ly));
  if (e < 3.5f) {
    float lit = (lx < 3.5f || ly < 3.5f) && lx + ly < 32 ? 1.0f : -1.0f;
    if (lx < 3.5f && 32 - ly < 3.5f) lit = lx < 32 - ly ? 1.0f : -1.0f;
    if (ly < 3.5f && 32 - lx < 3.5f) lit = ly < 32 - lx ? 1.0f : -1.0f;
    c = shade(c, 1 + 0.12f * lit);
  }
  return mix(c, grout_, smoothstep(1.6f, 0.8f, e));
}

Colour Ground::autotile(int set, const Joins& joins, float x, float y) const {
  const float inset = set == 0 ? 8.0f : 5.0f, round = set == 0 ? 8.0f : 6.0f;
  float d = groundinset(joins, x, y, inset, round);
  Colour base = dirt(x, y);
  if (d >= 32) return set == 0 ? grass(x, y) : stone(x, y);
  // The ground's lip shades the dirt beside it.
  if (d < 0) base = shade(base, 1 - 0.4f * smoothstep(-7.0f, 0.0f, d));
  if (d < -1) return base;
  float gx =
      groundinset(joins, x + 0.5f, y, inset, round) - groundinset(joins, x - 0.5f, y, inset, round);
  float gy =
      groundinset(joins, x, y + 0.5f, inset, round) - groundinset(joins, x, y - 0.5f, inset, round);
  float lit = slopelight(gx, gy);
  Colour top;
  if (set == 0) {
    Colour rim = mix(grassedge_, shade(grasslight_, 1 + 0.2f * lit), smoothstep(1.4f, 2.6f, d));
    top = mix(rim, grass(x, y), smoothstep(4.5f, 6.0f, d));
  } else {
    Colour rim = mix(stoneedge_, shade(stonelight_, 1 + 0.25f * lit), smoothstep(0.6f, 1.6f, d));
    top = mix(rim, stone(x, y), smoothstep(3.0f, 4.5f, d));
  }
  return mix(base, top, smoothstep(-0.5f, 0.5f, d));
}

Colour Ground::face(float x, float y, bool leftend, bool rightend) const {
  Colour c;
  if (y < 6) {
    // The coping: a lit lip with a dark underside.
    c = mix(facelight_, face_, smoothstep(1.0f, 5.5f, y));
    if (y > 4.8f) c = mortar_;
  } else {
    int course = y < 35 ? 0 : 1;
    float top = course == 0 ? 6 : 35, height = 29;
    float shift = course == 0 ? 0 : 16;
    float bx = std::fmod(x + shift + CELL, 32.0f), by = y - top;
    int block = static_cast<int>(std::floor((x + shift) / 32)) & 1;
    float tint = hashunit(block, course, 41);
    float n = fbm(x / CELL, y / CELL, 8, 2, 43);
    c = mix(facedark_, face_, 0.55f + 0.25f * tint + 0.35f * (n - 0.5f));
    // Bevels: lit top and left, dark bottom and right.
    if (by < 2.5f || bx < 2.5f) c = shade(c, 1.12f);
    if (by > height - 3 || bx > 29.5f) c = shade(c, 0.86f);
    float e = std::min(std::min(bx, 32 - bx), std::min(by, height - by));
    c = mix(c, mortar_, smoothstep(1.3f, 0.6f, e));
    // Deeper down the face lies in the block's own shade.
    c = shade(c, 1.0f - 0.22f * (y / CELL));
  }
  if (leftend && x < 5)
    c = mix(c, shade(facelight_, 1.0f - 0.15f * (y / CELL)), x < 4 ? 0.75f : 0.3f);
  if (leftend && x >= 4 && x < 5.2f) c = mortar_;
  if (rightend && x > 59) c = mix(c, shade(facedark_, 0.85f), x > 60 ? 0.8f : 0.3f);
  if (rightend && x > 63) c = mortar_;
  return c;
}

Colour Ground::shadowed(Colour c, const Blocks& blocks, float x, float y) const {
  // Each block is a square one cell away, shifted by the shadow's reach; the shadow is how much
  // of a soft disc around the point lies in any of them.
  constexpr float reach = 18, soft = 2.5f;
  float best = 0;
  for (int dx = 0; dx < 3; dx++) {
    for (int dz = 0; dz < 3; dz++) {
      if (!blocks.at[dx][dz]) continue;
      float left = (dx - 1) * CELL + reach, top = (dz - 1) * CELL + reach;
      float ox = std::max(std::max(left - x, x - (left + CELL)), 0.0f);
      float oy = std::max(std::max(top - y, y - (top + CELL)), 0.0f);
      float inx = std::min(x - left, left + CELL - x), iny = std::min(y - top, top + CELL - y);
      float sd = (ox > 0 || oy > 0) ? std::hypot(ox, oy) : -std::min(inx, iny);
      best = std::max(best, smoothstep(soft, -soft, sd));
    }
  }
  return mix(c, shade(mix(c, shadowtint_, 0.35f), 0.62f), best);
}
