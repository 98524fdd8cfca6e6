// noise.h -- tileable value noise and hashing for the procedural textures.
#pragma once

#include <cstdint>

// A well-mixed 32-bit hash of three integers.
uint32_t hash3(int x, int y, uint32_t seed);
// hash3 as a float in [0, 1).
float hashunit(int x, int y, uint32_t seed);

// Smooth value noise in [0, 1] over the unit square, repeating with period 1 in u and v, on a
// lattice of cells x cells.
float noise(float u, float v, int cells, uint32_t seed);

// Sum of octaves of noise, each with twice the cells and half the weight of the one before,
// normalised to [0, 1]. Repeats with period 1.
float fbm(float u, float v, int cells, int octaves, uint32_t seed);

// 0 below edge0, 1 above edge1, a smooth ramp between.
float smoothstep(float edge0, float edge1, float x);
