// paint.cpp -- supersampled cell painting and colour compositing.
#include "tools/art/paint.h"

#include <algorithm>

Colour over(Colour a, Colour b) {
  float oa = b.a + a.a * (1 - b.a);
  if (oa <= 0) return Colour{0, 0, 0, 0};
  float aw = a.a * (1 - b.a);
  return Colour{(b.r * b.a + a.r * aw) / oa, (b.g * b.a + a.g * aw) / oa,
                (b.b * b.a + a.b * aw) / oa, oa};
}

Colour over(Colour a, Colour b, float coverage) {
  // Coverage is clamped before it scales b's alpha, so b's alpha never grows.
  return over(a, withalpha(b, std::clamp(coverage, 0.0f, 1.0f)));
}

void paint(Image& image, int left, int top, const Shader& shader, int size) {
  // Maps pixels to the shader's 0 to 64: for size 96 the scale is 2/3, and the samples sit at
  // quarter-pixel offsets.
  const float scale = static_cast<float>(CELL) / size;
  static const float offsets[4][2] = {
      {0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
  for (int y = 0; y < size; y++) {
    for (int x = 0; x < size; x++) {
      // Average premultiplied samples, then undo the premultiplication.
      float r = 0, g = 0, b = 0, a = 0;
      for (const auto& o : offsets) {
        Colour c = shader((x + o[0]) * scale, (y + o[1]) * scale);
        r += c.r * c.a;
        g += c.g * c.a;
        b += c.b * c.a;
        a += c.a;
      }
      // When all four samples are transparent the pixel is transparent black. For example, two
      // opaque red samples and two clear ones give red at alpha 0.5, with no darkening.
      Colour out{0, 0, 0, a / 4};
      if (a > 0) out = Colour{r / a, g / a, b / a, a / 4};
      image.set(left + x, top + y, out);
    }
  }
}
