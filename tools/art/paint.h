// paint.h -- painting 64 x 64 tile cells from shaders: functions from a point of the cell to a
// colour, sampled four times per pixel.
#pragma once

#include <functional>

#include "tools/art/image.h"

constexpr int CELL = 64;

// A colour at a point of a cell, x to the right and y down, both 0 to 64.
using Shader = std::function<Colour(float x, float y)>;

// Paints the size x size square at (left, top) of image with shader (scaled so that its 0 to 64
// covers the square), replacing what was there.
void paint(Image& image, int left, int top, const Shader& shader, int size = CELL);

// Source-over of b on a.
Colour over(Colour a, Colour b);
// b over a with b's alpha scaled by coverage.
Colour over(Colour a, Colour b, float coverage);
