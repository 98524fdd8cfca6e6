// noise.cpp -- value noise on a wrapping lattice.
#include "tools/art/noise.h"

#include <cmath>

// Negative coordinates are converted to unsigned bits, so they hash as well as positive ones.
uint32_t hash3(int x, int y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

float hashunit(int x, int y, uint32_t seed) {
  // Keeps the top 24 bits and divides by 2^24, so the largest result is 16777215 / 16777216, just
  // below 1.
  return static_cast<float>(hash3(x, y, seed) >> 8) / 16777216.0f;
}

namespace {

// In C++, % keeps the sign of the dividend, so for -1 and 6 the remainder is -1, which becomes 5.
int wrap(int i, int n) {
  int r = i % n;
  return r < 0 ? r + n : r;
}

}  // namespace

float noise(float u, float v, int cells, uint32_t seed) {
  float x = u * cells, y = v * cells;
  float fx = std::floor(x), fy = std::floor(y);
  int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  float tx = x - fx, ty = y - fy;
  // Smoothing with 3t^2 - 2t^3 gives a zero slope at each lattice point, so no creases show.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Wrapping the corner indices makes the lattice repeat every cells steps, which gives period 1
  // in u and v.
  int x0 = wrap(ix, cells), x1 = wrap(ix + 1, cells);
  int y0 = wrap(iy, cells), y1 = wrap(iy + 1, cells);
  float a = hashunit(x0, y0, seed), b = hashunit(x1, y0, seed);
  float c = hashunit(x0, y1, seed), d = hashunit(x1, y1, seed);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float fbm(float u, float v, int cells, int octaves, uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; i++) {
    // cells << i doubles the lattice each octave; each octave's seed differs by 17, so octaves are
    // not copies of one another.
    sum += noise(u, v, cells << i, seed + 17u * i) * weight;
    total += weight;
    weight *= 0.5f;
  }
  // For three octaves the weights 1, 0.5 and 0.25 sum to 1.75; dividing by that keeps the result
  // in [0, 1].
  return sum / total;
}

// An edge0 larger than edge1 is allowed and gives a falling ramp, as in smoothstep(1.6, 0.8, e).
float smoothstep(float edge0, float edge1, float x) {
  float t = (x - edge0) / (edge1 - edge0);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return t * t * (3 - 2 * t);
}
