// tpoly.h -- the quad emitter: textured, flat-shaded polygons sent to OpenGL in immediate mode.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>

struct TImage;

// The drawmode that makes a primitive a GL_POLYGON; any other value gives a GL_TRIANGLE_STRIP.
constexpr int POLYGONMODE = 9999939;

// One vertex: nine consecutive 32-bit slots of a float array. Slots 0-2 position x, y, z; 3-5
// normal; 6 the packed colour's raw bits (written and read only as bits, never as a float);
// 7-8 texture u, v (0 to 1 spans the cell once, beyond that it repeats).
struct PolyVertex {
  static constexpr int SLOTS = 9;
  static constexpr int COLOUR = 6;

  // Fills the record starting at slots.
  static void Set(float* slots, float x, float y, float z, int32_t colour, float u, float v) {
    slots[0] = x;
    slots[1] = y;
    slots[2] = z;
    slots[3] = 0.0f;
    slots[4] = 0.0f;
    slots[5] = 1.0f;
    std::memcpy(&slots[COLOUR], &colour, sizeof colour);
    slots[7] = u;
    slots[8] = v;
  }
  // The packed colour held by the record starting at slots.
  static int32_t Colour(const float* slots) {
    int32_t c;
    std::memcpy(&c, &slots[COLOUR], sizeof c);
    return c;
  }
};

// Every call is made on the main thread with the game's OpenGL context current; each gives 0.
class TPoly {
 public:
  // Enables GL_COLOR_MATERIAL. Start-up calls it once, after the tile textures are made.
  static int Initialise();
  // Makes no OpenGL call; callers call it before each Draw.
  static int _Begin();
  // glEnd: closes the primitive the preceding Draw began.
  static int _End();
  // Enables texturing, binds tiles_tex[frame], sets its minification filter to nearest, selects
  // flat shading and begins the primitive. image and endflag play no part. A frame outside
  // 0..255 has no texture: nothing is bound or begun.
  static int GetFrame(const std::shared_ptr<TImage>& image, int frame, int drawmode, int endflag);
  // Draws verts (n slots, whole PolyVertex records) as one primitive of cell frame, closing it
  // itself only when endflag is 1. Refuses (no OpenGL call at all) fewer than 6 slots, an odd
  // count, a count that is not whole records, and a frame outside 0..255.
  static int Draw(const std::shared_ptr<TImage>& image, int frame, const float* verts, int n,
                  int drawmode, int endflag);
};
