// pictures.h -- the title, instructions and level-complete pictures, 1024 x 768, drawn over a
// view of a small scene painted like a level.
#pragma once

#include "tools/art/image.h"
#include "tools/art/palette.h"
#include "tools/art/text.h"
#include "tools/level/leveltext.h"

struct PictureKit {
  const Palette& palette;
  const Image& sheet;
  const Font& bold;
  const Font& regular;
  const LevelText& scene;  // 48 columns: the three pictures show 16 each
};

Image intropicture(const PictureKit& kit);
Image instructionspicture(const PictureKit& kit);
Image endingpicture(const PictureKit& kit);
