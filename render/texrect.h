// texrect.h -- one tile-sheet cell drawn as a textured quad.
#pragma once

#include <memory>

#include "render/colour.h"

struct TImage;

// Draws cell frame of image as one polygon with the corners (x1, y1, z1), (x2, y1, z1),
// (x2, y2, z2), (x1, y2, z2), all of one packed colour (col, null meaning white, at alpha).
// u runs 0 to 1 from x1 to x2; v runs from 0 at the first edge to the repeat at the second:
// |(y2 - y1) / h|, or |(z2 - z1) / h| for a level quad, h being ImageHeight(image).
// Culled without any call unless x1 > -64 and x2 < GraphicsWidth() + 64. A frame outside
// 0..255, or an image without cells, draws nothing. Gives 0.
int TexRect(const std::shared_ptr<TImage>& image, int frame, float x1, float y1, float z1, float x2,
            float y2, float z2, const std::shared_ptr<colour>& col = nullptr, float alpha = 1.0f);
