// projection.h -- an orthographic projection from the display's top left, tilted by world_pitch,
// and a cell drawn on a quad of four corners. Neither the game nor the editor uses them.
#pragma once

#include <memory>

#include "render/colour.h"

struct TImage;

// The editor's tilt in degrees: -70 at program load; only the editor's Down and Up keys change
// it, and only ProjectionMatrix::Set reads it. Never reset.
extern float world_pitch;

class ProjectionMatrix {
 public:
  float Scale = 0.0f;
  float width = 0.0f;   // right edge; the pointer's x is scaled to it
  float height = 0.0f;  // bottom edge; the pointer's y is scaled to it
  float depth = 0.0f;   // far plane (the near plane is -1000)
  float angle = 0.0f;   // kept; the projection does not use it

  virtual ~ProjectionMatrix() = default;

  // A new projection of the given width, height, depth, angle and scale, then Set.
  static std::shared_ptr<ProjectionMatrix> Initialise(float width, float height, float depth,
                                                      float angle, float scale);
  // Does nothing to projection. Gives 0.
  static int Free(const std::shared_ptr<ProjectionMatrix>& projection);

  // Loads the projection (x 0 to width, y 0 down to height, z -1000 to depth) rotated by
  // world_pitch about x; clear values black and 1; depth test off with GL_LESS; smooth shading;
  // makes the modelview matrix current without resetting it. Gives 0.
  virtual int Set();
  // Keeps the angle, then Set. Gives 0.
  int Rotate(float angle);
  // The pointer's position in the projection's units. Gives 0.
  int TranslateMouse(float& x, float& y);
  // Changes nothing and gives 0.
  int Flip(int sync);
};

// Draws cell frame on the quad whose corners are xy[0..7] (x0, y0 ... x3, y3) at z 0, the cell
// once across it, in the packed colour of col (null: white) at alpha. Reads only the first eight
// floats of xy; a null xy or a frame outside 0..255 draws nothing. Gives 0.
int TexPoly(const std::shared_ptr<TImage>& image, int frame, const float* xy,
            const std::shared_ptr<colour>& col = nullptr, float alpha = 1.0f);
