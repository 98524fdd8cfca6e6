// sprites.cpp -- shaders of the sprites, marks and decoration tiles.
#include "tools/art/sprites.h"

#include <algorithm>
#include <cmath>

#include "tools/art/noise.h"

namespace {

constexpr float PI = 3.14159265f;

// A shaded sphere of radius r at (cx, cy): base colour from dark to light by the light from the
// top left, a white highlight, a dark rim; clear outside.
Colour sphere(float x, float y, float cx, float cy, float r, Colour dark, Colour base, Colour light,
              Colour rim) {
  // The offset from the centre in units of the radius. d is the same distance in pixels.
  float dx = (x - cx) / r, dy = (y - cy) / r;
  float d = std::hypot(dx, dy) * r;
  // One pixel beyond the radius is still shaded, so the antialiased edge has colour to fade.
  if (d > r + 1) return Colour{0, 0, 0, 0};
  // Clamped to 1 so the square root stays real in that extra ring.
  float d2 = std::min(dx * dx + dy * dy, 1.0f);
  float nz = std::sqrt(1 - d2);
  // The light points up and left and toward the viewer. The same direction is reused in lump.
  const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
  float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
  // The half vector between the light and the view direction (0, 0, 1), normalised by hl. Raising
  // it to the 40th power gives a small, tight highlight.
  float hx = lx, hy = ly, hz = lz + 1;
  float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
  float highlight = std::pow(std::max(0.0f, (dx * hx + dy * hy + nz * hz) / hl), 40.0f);
  // Diffuse light from 0 to 0.6 runs dark to base, and above 0.6 it runs base to light. For
  // example, diffuse 0.8 gives mix(base, light, 0.5).
  Colour c =
      diffuse < 0.6f ? mix(dark, base, diffuse / 0.6f) : mix(base, light, (diffuse - 0.6f) / 0.4f);
  c = mix(c, Colour{1, 1, 1, 1}, std::min(1.0f, highlight * 1.2f));
  // The rim colour fades in over the last 2 pixels inside the radius, reaching 80% at most.
  c = mix(c, rim, smoothstep(r - 2.5f, r - 0.5f, d) * 0.8f);
  // Alpha runs from 1 to 0 across 1.4 pixels centred on the radius.
  c.a = smoothstep(r + 0.7f, r - 0.7f, d);
  return c;
}

// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
float segment(float x, float y, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay;
  // t is the projection of the point onto the segment, clamped to its ends, so points beyond an
  // end measure to that endpoint.
  float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(x - ax - t * vx, y - ay - t * vy);
}

// The rounded box at (left, top) of w x h with corner radius r: negative inside.
float roundbox(float x, float y, float left, float top, float w, float h, float r) {
  float cx = left + w / 2, cy = top + h / 2;
  // The usual rounded-box distance: the half-size is shrunk by r, then r is subtracted. With (2,
  // 2, 60, 60, 6) at (32, 32), qx = qy = -24, so the result is -24 - 6 = -30.
  float qx = std::fabs(x - cx) - (w / 2 - r), qy = std::fabs(y - cy) - (h / 2 - r);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

}  // namespace

Shader ballsprite(const Palette& p, bool flipped) {
  Colour dark = p["ball_dark"], base = p["ball"], light = p["ball_light"], rim = p["ball_edge"];
  return [=](float x, float y) {
    // The flipped ball is mirrored top to bottom within the cell, which puts its highlight low on
    // the ball.
    if (flipped) y = CELL - y;
    return sphere(x, y, 32, 32, 17, dark, base, light, rim);
  };
}

Shader ballshadow() {
  return [](float x, float y) {
    float d = std::hypot(x - 32, y - 32);
    // A soft shadow of alpha 0.5 inside radius 8, fading to clear at radius 20.
    return Colour{0.05f, 0.03f, 0.1f, 0.5f * smoothstep(20.0f, 8.0f, d)};
  };
}

Shader orbsprite(const Palette& p) {
  Colour dark = p["orb_dark"], base = p["orb"], light = p["orb_light"], glow = p["orb_glow"];
  return [=](float x, float y) {
    // The glow is centred 2 pixels below the cell middle, on the gem itself, and falls off with
    // the square of 1 - d/24 until it is clear at 24.
    float d = std::hypot(x - 32, y - 34);
    float g = std::max(0.0f, 1 - d / 24);
    Colour c = withalpha(glow, 0.45f * g * g);
    // A four-pointed sparkle on the gem's upper left.
    float sx = std::fabs(x - 26), sy = std::fabs(y - 28);
    // The product sx * sy keeps the sparkle to thin arms along the two axes, and the max(sx, sy)/9
    // term ends each arm by about 9 pixels.
    float star = std::max(0.0f, 1 - (sx * sy) / 2.0f - std::max(sx, sy) / 9.0f);
    // The layers go glow, then gem over it, then sparkle over both, so the sparkle stays visible
    // on the gem.
    c = over(c, sphere(x, y, 32, 34, 11, dark, base, light, dark));
    c = over(c, Colour{1, 1, 1, 1}, star * 0.9f);
    return c;
  };
}

Shader orbbase(const Ground& g, bool withorb) {
  const Palette& p = g.palette;
  Colour socket = withorb ? p["orb"] : p["socket_empty"], glow = p["orb_glow"];
  return [=, &g](float x, float y) {
    Colour c = g.dirt(x, y);
    float d = std::hypot(x - 32, y - 32);
    // The plinth's shadow, then the plinth with a bevelled rim, then the socket.
    c = mix(c, shade(c, 0.6f), smoothstep(24.0f, 18.0f, std::hypot(x - 35, y - 35)));
    // The cosine between the radial direction and the upper-left diagonal. It is positive on the
    // upper-left half, so the bevel there is lightened and the opposite half darkened.
    float lit = ((32 - x) + (32 - y)) / (d + 1e-3f) * 0.7071f;
    Colour stone = g.stone(x, y);
    // Beyond radius 16 the plinth is the bevelled lip. Inside, it is a flatter stone texture.
    Colour plinth =
        d > 16 ? shade(p["stone_light"], 1 + 0.18f * lit) : mix(p["stone"], stone, 0.5f);
    plinth = mix(plinth, p["stone_edge"], smoothstep(19.0f, 20.5f, d) * 0.9f);
    // The plinth ends at about radius 20.5, with the rim from 19 to 20.5 just inside that.
    c = mix(c, plinth, smoothstep(21.0f, 20.0f, d));
    float inner = smoothstep(10.0f, 9.0f, d);
    Colour hole =
        withorb ? mix(socket, Colour{1, 1, 1, 1}, smoothstep(7.0f, 0.0f, d) * 0.6f)
                : shade(socket, 0.7f + 0.3f * smoothstep(9.0f, 3.0f, std::hypot(x - 30, y - 30)));
    // A dark ring from about radius 10.5 to 12 separates the plinth from the hole filled below.
    c = mix(c, p["stone_edge"], smoothstep(12.0f, 10.5f, d));
    c = mix(c, hole, inner);
    // The (1 - inner) factor keeps the glow on the ring around the orb, not on the orb itself.
    if (withorb) c = mix(c, glow, 0.35f * smoothstep(16.0f, 10.0f, d) * (1 - inner));
    return c;
  };
}

Shader crumbleslab(const Ground& g, int seed) {
  const Palette& p = g.palette;
  // A few cracks from the middle outwards.
  struct Crack {
    float ax, ay, bx, by;
  };
  std::vector<Crack> cracks;
  // The cracks' meeting point is jittered from (28, 28) by up to 8 times a seeded hash on each
  // axis. The same seed always gives the same slab.
  float cx = 28 + 8 * hashunit(seed, 1, 91), cy = 28 + 8 * hashunit(seed, 2, 91);
  for (int k = 0; k < 5; k++) {
    // Five cracks at even fifths of a turn, each turned by a seeded fraction of its share.
    float angle = (k + 0.6f * hashunit(seed, k, 92)) * 2 * PI / 5;
    float len = 16 + 14 * hashunit(seed, k, 93);
    // Each crack bends: its first half heads 0.3 radians off its angle, and its second half ends
    // on the angle at full length.
    float mx = cx + std::cos(angle + 0.3f) * len * 0.5f,
          my = cy + std::sin(angle + 0.3f) * len * 0.5f;
    cracks.push_back({cx, cy, mx, my});
    cracks.push_back({mx, my, cx + std::cos(angle) * len, cy + std::sin(angle) * len});
  }
  // The shader keeps g by reference, so the Ground must outlive it.
  return [=, &g](float x, float y) {
    float box = roundbox(x, y, 2, 2, 60, 60, 6);
    // Outside the slab (past half a pixel) only a dim mix of void and dirt shows.
    if (box > 0.5f) return mix(p["void"], g.dirt(x, y), 0.25f);
    float n = fbm(x / CELL, y / CELL, 8, 3, 95 + seed);
    Colour c = mix(p["sand_dark"], p["sand"], 0.4f + 0.6f * n);
    // Within 3 pixels of the edge the slab is bevelled: lighter where x + y < 64 (the upper-left
    // half) and darker elsewhere.
    if (box > -3) c = shade(c, (x + y < 64) ? 1.12f : 0.85f);
    // The distance to the nearest of the ten segments, starting from a value larger than any in
    // the cell.
    float crack = 1e9f;
    for (const Crack& k : cracks) crack = std::min(crack, segment(x, y, k.ax, k.ay, k.bx, k.by));
    c = mix(c, p["crack"], smoothstep(1.4f, 0.4f, crack));
    // A lighter lip 0.4 to 2.4 pixels from each crack, kept off the crack line itself by the (1 -
    // ...) factor.
    c = mix(c, shade(c, 1.15f),
            smoothstep(2.4f, 1.4f, crack) * (1 - smoothstep(1.4f, 0.4f, crack)) * 0.6f);
    return mix(c, p["void"], smoothstep(-0.5f, 0.5f, box));
  };
}

Shader switchtile(const Ground& g, const Joins& joins) {
  const Palette& p = g.palette;
  return [=, &g](float x, float y) {
    Colour c = g.autotile(0, joins, x, y);
    float d = std::hypot(x - 32, y - 32);
    // The shadow is offset 2.5 pixels right and down and falls under the ring.
    c = mix(c, shade(c, 0.55f), smoothstep(19.0f, 15.0f, std::hypot(x - 34.5f, y - 34.5f)));
    c = mix(c, p["switch_ring"], smoothstep(17.0f, 16.0f, d));
    float lit = ((32 - x) + (32 - y)) / (d + 1e-3f) * 0.7071f;
    // Beyond radius 10 the button shows the same upper-left bevel as the orb plinth.
    Colour button = d > 10 ? shade(p["switch"], 1 + 0.25f * lit) : p["switch"];
    button =
        mix(button, p["switch_light"], smoothstep(6.0f, 0.0f, std::hypot(x - 29, y - 29)) * 0.7f);
    c = mix(c, button, smoothstep(13.5f, 12.5f, d));
    // An arrow pointing along the level.
    float arrow = std::max(std::fabs(y - 32) - (38 - x) * 0.55f, x - 38);
    // x > 25 trims the wide end, so the arrow is 13 pixels long.
    if (x > 25) c = mix(c, p["switch_ring"], smoothstep(0.6f, -0.6f, arrow) * 0.85f);
    return c;
  };
}

Shader blockedhatch(const Palette& p) {
  Colour red = p["blocked"];
  return [=](float x, float y) {
    // Diagonal stripes repeat every 16 pixels along x + y. Each band covers about 1.5 to 7.5 of
    // the period, with soft edges.
    float stripe = std::fmod(x + y, 16.0f);
    float band = smoothstep(1.0f, 2.0f, stripe) * smoothstep(8.0f, 7.0f, stripe);
    // The distance to the nearest cell edge, used to draw a border about 3 pixels wide.
    float edge = std::min(std::min(x, y), std::min(CELL - x, CELL - y));
    // The stronger of stripe and border wins, so the border stays solid where it crosses a gap
    // between stripes.
    float alpha = std::max(0.45f * band, 0.75f * smoothstep(3.5f, 2.5f, edge));
    return withalpha(red, alpha);
  };
}

Shader barstrip(const Palette& p) {
  return [=](float x, float y) {
    // Lighter at the left and darker toward the right. Gold trim lines at x = 7 and x = 56 are
    // laid over the shading.
    Colour c = mix(p["panel_light"], p["panel"], smoothstep(0.0f, 12.0f, x));
    c = mix(c, p["panel_dark"], smoothstep(40.0f, 64.0f, x));
    float trim = std::min(std::fabs(x - 7), std::fabs(x - 56));
    c = mix(c, p["gold"], smoothstep(1.6f, 0.8f, trim));
    // A diamond stud in each cell.
    float diamond = std::fabs(x - 32) + std::fabs(y - 32);
    // The stud shades along x + y from light at 56 to dark at 72, lit from the upper left.
    Colour stud = mix(p["orb_light"], p["orb_dark"], std::clamp((x + y - 56) / 16, 0.0f, 1.0f));
    c = mix(c, p["gold"], smoothstep(10.0f, 9.0f, diamond));
    c = mix(c, stud, smoothstep(7.5f, 6.5f, diamond));
    return c;
  };
}

namespace {

// Flowers of one colour scattered on grass.
Colour flowers(const Ground& g, float x, float y, Colour petal, int seed) {
  // The cell is a 4 x 4 lattice of 16-pixel squares. Each square holds at most one flower, and a
  // seeded hash leaves some squares empty.
  Colour c = g.grass(x, y);
  constexpr int lattice = 4;
  for (int cy = 0; cy < lattice; cy++) {
    for (int cx = 0; cx < lattice; cx++) {
      if (hashunit(cx, cy, seed) > 0.6f) continue;
      // Each flower's centre is set in from its square's edge by 0.2 of the square plus 0.6 times
      // a hash, so flowers keep off the square's borders.
      float fx = (cx + 0.2f + 0.6f * hashunit(cx, cy, seed + 1)) * 16;
      float fy = (cy + 0.2f + 0.6f * hashunit(cx, cy, seed + 2)) * 16;
      float dx = x - fx, dy = y - fy, d = std::hypot(dx, dy);
      float angle = std::atan2(dy, dx);
      // Five petals: the outline's radius swings between 1.9 and 4.5 pixels as the angle goes
      // round.
      float r = 3.2f + 1.3f * std::cos(5 * angle);
      // Petals above the centre (dy < 0) are shaded 1.1 and those below 0.9.
      c = mix(c, shade(petal, 0.9f + 0.2f * (dy < 0)), smoothstep(r + 0.6f, r - 0.6f, d));
      c = mix(c, g.palette["gold"], smoothstep(1.6f, 0.8f, d));
    }
  }
  return c;
}

// A lumpy mound (a bush, a boulder) with a shadow, on a given floor: an uneven outline, matte
// shading from the top left and a texture of its own.
Colour lump(Colour floor, float x, float y, Colour dark, Colour base, Colour light, float r,
            uint32_t seed) {
  float dx = x - 32, dy = y - 32;
  float angle = std::atan2(dy, dx);
  // Maps the angle from -pi..pi to 0..1, so the noise wobbles the outline once around the mound.
  float around = (angle + PI) / (2 * PI);
  float edge = r * (0.88f + 0.24f * noise(around, 0.5f, 7, seed));
  float d = std::hypot(dx, dy);
  Colour c =
      mix(floor, shade(floor, 0.6f), smoothstep(edge + 5, edge - 1, std::hypot(dx - 4, dy - 5)));
  // Past the outline only the floor and shadow show.
  if (d > edge + 1) return c;
  // The height of a dome over the outline, as in sphere, so the mound shades as if rounded.
  float nz = std::sqrt(std::max(0.0f, 1 - (d / edge) * (d / edge)));
  float lit = std::max(0.0f, (-dx * 0.45f - dy * 0.6f) / edge + nz * 0.66f);
  float grain = fbm(x / CELL, y / CELL, 16, 2, seed + 3);
  Colour m = lit < 0.6f ? mix(dark, base, lit / 0.6f) : mix(base, light, (lit - 0.6f) / 0.4f);
  m = shade(m, 0.8f + 0.4f * grain);
  m = mix(m, dark, smoothstep(edge - 2.5f, edge, d) * 0.7f);
  return mix(c, m, smoothstep(edge + 0.7f, edge - 0.7f, d));
}

Colour planks(const Palette& p, float x, float y, float tint) {
  // Boards are rows 16 pixels high. Each row's noise is shifted by row * 0.25 so neighbouring
  // boards differ.
  int row = static_cast<int>(y / 16);
  float ly = std::fmod(y, 16.0f);
  float n = fbm(x / CELL, y / CELL * 0.25f + row * 0.25f, 8, 2, 71);
  Colour c = mix(p["wood_dark"], p["wood"],
                 0.5f + 0.5f * n + 0.15f * (tint - 0.5f) + 0.1f * hashunit(row, 0, 72));
  float grain = std::sin((x * 0.15f + n * 8) + row) * 0.5f + 0.5f;
  c = shade(c, 0.95f + 0.08f * grain);
  // Each row's end joints are offset 23 pixels from the row above, giving a staggered butt joint
  // every 64 pixels.
  float joint = std::fmod(x + row * 23.0f, 64.0f);
  // Dark seams lie along each board's top and bottom edges.
  c = mix(c, p["wood_dark"], smoothstep(1.5f, 0.5f, std::min(ly, 16 - ly)));
  c = mix(c, p["wood_dark"], smoothstep(1.2f, 0.4f, std::min(joint, 64 - joint)));
  return c;
}

Colour water(const Palette& p, float x, float y) {
  float n = fbm(x / CELL, y / CELL, 4, 3, 81);
  Colour c = mix(p["water_dark"], p["water"], n);
  // Four ripple lines per cell, each bent by a sine across x. Only their crests above 0.85 are
  // lightened.
  float ripple = std::sin((y + 6 * std::sin(x / CELL * 2 * PI)) / CELL * 2 * PI * 4);
  return mix(c, p["water_light"], smoothstep(0.85f, 1.0f, ripple) * 0.6f);
}

Colour cobbles(const Palette& p, float x, float y, float tint) {
  // Rounded stones on a jittered 4 x 4 grid: the nearest centre wins.
  constexpr int lattice = 4;
  float best = 1e9f, second = 1e9f;
  int bx = 0, by = 0;
  for (int cy = -1; cy <= lattice; cy++) {
    for (int cx = -1; cx <= lattice; cx++) {
      int wx = (cx + lattice) % lattice, wy = (cy + lattice) % lattice;
      float px = (cx + 0.25f + 0.5f * hashunit(wx, wy, 61)) * 16;
      float py = (cy + 0.25f + 0.5f * hashunit(wx, wy, 62)) * 16;
      float d = std::hypot(x - px, y - py);
      if (d < best) {
        second = best;
        best = d;
        bx = wx;
        by = wy;
      } else if (d < second) {
        second = d;
      }
    }
  }
  // Half the gap between the nearest and second-nearest centres approximates the distance to the
  // boundary between two stones.
  float edge = (second - best) / 2;
  Colour c =
      mix(p["stone_dark"], p["stone_light"], 0.35f + 0.45f * hashunit(bx, by, 63) + 0.1f * tint);
  // Stones lighten by up to 10% toward their middles, giving them a rounded look.
  c = shade(c, 0.9f + 0.1f * smoothstep(0.0f, 5.0f, edge));
  return mix(c, p["grout"], smoothstep(1.6f, 0.6f, edge));
}

Colour checker(Colour a, Colour b, float x, float y, int squares) {
  // squares is the count per side, and a square's parity picks its colour.
  int i = static_cast<int>(x / (64.0f / squares)), j = static_cast<int>(y / (64.0f / squares));
  return (i + j) % 2 ? a : b;
}

Colour bricks(const Palette& p, float x, float y, Colour base) {
  int row = static_cast<int>(y / 16);
  // Odd rows shift by half a brick, 16 pixels, giving a running bond.
  float shift = (row % 2) * 16.0f;
  float bx = std::fmod(x + shift, 32.0f), by = std::fmod(y, 16.0f);
  int bi = static_cast<int>((x + shift) / 32);
  // The brick's shade comes from the parity of its index in the row, its row and a fine noise.
  Colour c = shade(base, 0.85f + 0.25f * hashunit(bi & 1, row, 51) +
                             0.15f * (fbm(x / CELL, y / CELL, 8, 2, 52) - 0.5f));
  float e = std::min(std::min(bx, 32 - bx), std::min(by, 16 - by));
  // The top 2.5 pixels of each brick are lightened, like a lit upper edge.
  if (by < 2.5f) c = shade(c, 1.1f);
  return mix(c, p["mortar"], smoothstep(1.4f, 0.6f, e));
}

Colour arrow(Colour floor, Colour paint, float x, float y, float dirx, float diry) {
  // An arrow along (dirx, diry) through the cell's middle.
  float len = std::hypot(dirx, diry);
  // The direction is normalised, so (1, -1) and (2, -2) draw the same arrow.
  dirx /= len;
  diry /= len;
  // u runs along the arrow and v across it, both measured from the cell centre.
  float u = (x - 32) * dirx + (y - 32) * diry, v = -(x - 32) * diry + (y - 32) * dirx;
  // The shaft is 8 pixels wide, from u = -18 to u = 4. The head is a triangle from u = -2 to its
  // point at u = 18, narrowing with slope 0.9.
  float shaft = std::max(std::fabs(v) - 4, std::max(-u - 18, u - 4));
  float head = std::max(std::fabs(v) - (18 - u) * 0.9f, std::max(-u + 2, u - 18));
  float d = std::min(shaft, head);
  return mix(floor, paint, smoothstep(0.7f, -0.7f, d) * 0.9f);
}

Colour metal(const Palette& p, float x, float y) {
  float n = fbm(x / CELL, y / CELL, 8, 2, 101);
  Colour c = mix(p["metal_dark"], p["metal"], 0.6f + 0.4f * n);
  float e = std::min(std::min(x, y), std::min(CELL - x, CELL - y));
  // A 3-pixel bevel: the top and left edges are lightened, and the rest darkened.
  if (e < 3) c = shade(c, (x < 3 || y < 3) && x + y < 64 ? 1.2f : 0.75f);
  // Four rivets, 8 pixels in from each corner. Each is lit on its upper-left half and dark on the
  // other.
  for (float rx : {8.0f, 56.0f})
    for (float ry : {8.0f, 56.0f}) {
      float d = std::hypot(x - rx, y - ry);
      c = mix(c, shade(p["metal"], x + y < rx + ry ? 1.3f : 0.7f), smoothstep(2.8f, 2.0f, d));
    }
  return c;
}

Colour hedge(const Palette& p, float x, float y, uint32_t seed) {
  float n = fbm(x / CELL, y / CELL, 8, 3, seed);
  float leaves = noise(x / CELL, y / CELL, 16, seed + 5);
  Colour c = mix(p["hedge_dark"], p["hedge"], n);
  return mix(c, p["grass_light"], smoothstep(0.72f, 0.9f, leaves) * 0.5f);
}

Colour mosaic(const Palette& p, float x, float y) {
  // An 8 x 8 grid of 8-pixel squares. Squares whose centre index lies within 0.8 of distance 2.5
  // from the middle (3.5, 3.5) form a gold ring.
  int i = static_cast<int>(x / 8), j = static_cast<int>(y / 8);
  float lx = std::fmod(x, 8.0f), ly = std::fmod(y, 8.0f);
  float ring = std::fabs(std::hypot(i - 3.5f, j - 3.5f) - 2.5f);
  Colour c = ring < 0.8f ? p["gold"] : mix(p["water_dark"], p["water"], hashunit(i, j, 111));
  float e = std::min(std::min(lx, ly), std::min(8 - lx, 8 - ly));
  return mix(c, p["grout"], smoothstep(1.0f, 0.4f, e));
}

Colour flag(const Palette& p, float x, float y) {
  Colour c = checker(p["flag_dark"], p["flag_light"], x, y, 8);
  float e = std::min(std::min(x, y), std::min(CELL - x, CELL - y));
  return mix(c, p["gold"], smoothstep(2.5f, 1.5f, e));
}

// What a decoration's painter knows of its tile.
struct Tile {
  // The references are held in the Tile, so the Ground and its palette must outlive any shader
  // made from it.
  const Ground& g;
  const Palette& p;
  int n;       // the tile's number
  int design;  // n % DECORATIONS
  int round;   // how many times the designs have come round before n
  // Set from a hash of the tile number and round, so repeats of a texture do not look the same.
  float tint;  // a shade of the tile's own, for the textures that vary
};

using Painter = Colour (*)(const Tile& t, float x, float y);

Colour petal(const Palette& p, int k) {
  static const char* const names[] = {"flower_red", "flower_yellow", "flower_white", "flower_blue"};
  // k % 4 cycles the four petal colours for any non-negative k.
  return p[names[k % 4]];
}

// The painters, one for each design.

Colour meadow(const Tile& t, float x, float y) {
  // Adding the round moves each flower design to the next colour every time the designs come
  // round. The seed, which depends on the tile number, gives each tile its own layout.
  return flowers(t.g, x, y, petal(t.p, t.design + t.round), 130 + t.n * 3);
}

Colour bush(const Tile& t, float x, float y) {
  return lump(t.g.grass(x, y), x, y, t.p["hedge_dark"], t.p["hedge"], t.p["grass_light"], 21, 171);
}

Colour boulder(const Tile& t, float x, float y) {
  return lump(t.g.grass(x, y), x, y, t.p["stone_dark"], t.p["stone"], t.p["stone_light"], 16, 173);
}

Colour darkgrass(const Tile& t, float x, float y) {
  return mix(t.g.grass(x, y), t.p["grass_dark"], 0.35f * fbm(x / CELL, y / CELL, 4, 2, 141));
}

Colour crackedstone(const Tile& t, float x, float y) {
  Colour c = t.g.stone(x, y);
  float crack = std::min(segment(x, y, 6, 10, 30, 34), segment(x, y, 30, 34, 58, 40));
  crack = std::min(crack, segment(x, y, 30, 34, 26, 60));
  return mix(c, t.p["crack"], smoothstep(1.3f, 0.4f, crack));
}

Colour mossystone(const Tile& t, float x, float y) {
  float moss = fbm(x / CELL, y / CELL, 4, 3, 151);
  return mix(t.g.stone(x, y), t.p["grass_dark"], smoothstep(0.55f, 0.7f, moss) * 0.8f);
}

Colour medallion(const Tile& t, float x, float y) {
  Colour c = t.g.stone(x, y);
  float ring = std::fabs(std::hypot(x - 32, y - 32) - 14);
  c = mix(c, t.p["gold"], smoothstep(2.5f, 1.5f, ring));
  return mix(c, t.p["orb"], smoothstep(6.0f, 5.0f, std::hypot(x - 32, y - 32)));
}

Colour arrowright(const Tile& t, float x, float y) {
  return arrow(t.g.stone(x, y), t.p["paint"], x, y, 1, 0);
}

Colour arrowupright(const Tile& t, float x, float y) {
  return arrow(t.g.stone(x, y), t.p["paint"], x, y, 1, -1);
}

Colour arrowdownright(const Tile& t, float x, float y) {
  return arrow(t.g.stone(x, y), t.p["paint"], x, y, 1, 1);
}

Colour bareearth(const Tile& t, float x, float y) {
  return t.g.dirt(x, y);
}

Colour sand(const Tile& t, float x, float y) {
  return mix(t.p["sand_dark"], t.p["sand"], 0.5f + 0.5f * fbm(x / CELL, y / CELL, 8, 2, 161));
}

Colour seashell(const Tile& t, float x, float y) {
  Colour c = mix(t.p["sand_dark"], t.p["sand"], 0.5f + 0.5f * fbm(x / CELL, y / CELL, 8, 2, 162));
  float shell = std::hypot(x - 40, (y - 22) * 1.3f);
  return mix(c, t.p["flower_white"], smoothstep(4.5f, 3.5f, shell));
}

Colour pond(const Tile& t, float x, float y) {
  return water(t.p, x, y);
}

Colour boards(const Tile& t, float x, float y) {
  return planks(t.p, x, y, t.tint);
}

Colour cobbled(const Tile& t, float x, float y) {
  return cobbles(t.p, x, y, t.tint);
}

Colour brickfloor(const Tile& t, float x, float y) {
  return bricks(t.p, x, y, t.p["brick"]);
}

Colour tiledfloor(const Tile& t, float x, float y) {
  return checker(t.p["tile_light"], t.p["tile_dark"], x, y, 4);
}

Colour metalplate(const Tile& t, float x, float y) {
  return metal(t.p, x, y);
}

Colour grate(const Tile& t, float x, float y) {
  Colour c = metal(t.p, x, y);
  float bar = std::fmod(x, 8.0f);
  return mix(c, t.p["void"], (y > 6 && y < 58 && bar > 3 && bar < 7) ? 0.9f : 0.0f);
}

Colour ice(const Tile& t, float x, float y) {
  Colour c = mix(t.p["ice"], t.p["water_light"], fbm(x / CELL, y / CELL, 4, 2, 171));
  float glint = segment(x, y, 14, 44, 44, 14);
  return mix(c, Colour{1, 1, 1, 1}, smoothstep(1.5f, 0.5f, glint) * 0.7f);
}

Colour hedgetop(const Tile& t, float x, float y) {
  return hedge(t.p, x, y, 181);
}

Colour flowerbed(const Tile& t, float x, float y) {
  Colour soil = shade(t.g.dirt(x, y), 0.75f);
  return mix(soil, flowers(t.g, x, y, petal(t.p, t.round + 1), 190 + t.n), 0.8f);
}

Colour mosaicfloor(const Tile& t, float x, float y) {
  return mosaic(t.p, x, y);
}

Colour chequered(const Tile& t, float x, float y) {
  return flag(t.p, x, y);
}

Colour goldstar(const Tile& t, float x, float y) {
  Colour c = t.g.stone(x, y);
  float angle = std::atan2(y - 32, x - 32), d = std::hypot(x - 32, y - 32);
  // The radius swings between 9 and 16 pixels five times around the centre, giving a five-pointed
  // star.
  float r = 9 + 7 * std::cos(5 * angle + PI / 2) * 0.5f + 3.5f;
  return mix(c, t.p["gold"], smoothstep(r + 0.6f, r - 0.6f, d));
}

Colour brickwall(const Tile& t, float x, float y) {
  // The shade runs from 1 at the top of the cell to 0.8 at the foot.
  return shade(bricks(t.p, x, y, t.p["brick"]), 1.0f - 0.2f * y / CELL);
}

Colour plankwall(const Tile& t, float x, float y) {
  // Swapping x and y turns the boards upright, into a plank wall.
  return shade(planks(t.p, y, x, t.tint), 1.0f - 0.2f * y / CELL);
}

Colour mossyface(const Tile& t, float x, float y) {
  float moss = fbm(x / CELL, y / CELL, 4, 3, 201);
  Colour c = t.g.face(x, y, false, false);
  // The moss term rises by up to 0.15 toward the top of the face, so moss gathers high on the
  // wall.
  return mix(c, t.p["grass_dark"], smoothstep(0.5f, 0.68f, moss + (1 - y / CELL) * 0.15f) * 0.85f);
}

Colour shadedface(const Tile& t, float x, float y) {
  return shade(t.g.face(x, y, false, false), 0.7f);
}

Colour hedgewall(const Tile& t, float x, float y) {
  return shade(hedge(t.p, x, y, 211), 1.0f - 0.3f * y / CELL);
}

// Which designs each painter draws, in order of design.
struct Design {
  int first, last;
  Painter paint;
};

constexpr Design DESIGNS[] = {
    // Grass.
    {0, 3, meadow},  // flowers, a colour for each design and round
    {4, 4, bush},
    {5, 5, boulder},
    {6, 6, darkgrass},
    // Stone.
    {7, 7, crackedstone},
    {8, 8, mossystone},
    {9, 9, medallion},     // a gold ring around an orb
    {10, 10, arrowright},  // painted arrows along the level
    {11, 11, arrowupright},
    {12, 12, arrowdownright},
    // Floors for painting by hand.
    {13, 13, bareearth},
    {14, 14, sand},
    {15, 15, seashell},  // a shell on sand
    {16, 16, pond},
    {17, 17, boards},
    {18, 18, cobbled},
    {19, 19, brickfloor},
    {20, 20, tiledfloor},
    {21, 21, metalplate},
    {22, 22, grate},
    {23, 23, ice},
    {24, 24, hedgetop},
    {25, 25, flowerbed},  // flowers on soil, the next colour each round
    {26, 26, mosaicfloor},
    {27, 27, chequered},
    {28, 28, goldstar},  // a gold star on stone
    // Walls, darker toward the foot.
    {29, 29, brickwall},
    {30, 30, plankwall},
    {31, 31, mossyface},
    {32, 32, shadedface},
    {33, 33, hedgewall},
};

// Every design has exactly one painter.
constexpr bool covers(int count) {
  // Walks the table in order: each entry must start just after the last one ended and must not end
  // before it starts.
  int next = 0;
  for (const Design& d : DESIGNS) {
    if (d.first != next || d.last < d.first) return false;
    next = d.last + 1;
  }
  // The last entry must end at count - 1, so designs 0 to count - 1 are all covered with no gaps
  // and no overlaps.
  return next == count;
}
// Checked at compile time. Because the table ends at design 33, this holds only when DECORATIONS
// is 34.
static_assert(covers(DECORATIONS), "each design from 0 to DECORATIONS - 1 needs one painter");

}  // namespace

Shader decoration(const Ground& g, int n) {
  // The design repeats every DECORATIONS tiles. With DECORATIONS at 34, n = 40 gives design 6
  // (darkgrass) in round 1.
  int design = n % DECORATIONS, round = n / DECORATIONS;
  Tile tile{g, g.palette, n, design, round, hashunit(n, round, 121)};
  Painter paint = nullptr;
  // The static_assert ensures exactly one entry matches, so paint is always set by the end of the
  // loop.
  for (const Design& d : DESIGNS)
    if (design >= d.first && design <= d.last) paint = d.paint;
  // The Tile is copied into the shader, but its Ground and palette are still held by reference.
  return [tile, paint](float x, float y) { return paint(tile, x, y); };
}
