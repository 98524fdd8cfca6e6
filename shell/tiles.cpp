// tiles.cpp -- the tile sheet and its textures.
#include "shell/tiles.h"

#include <algorithm>

#include "level/assets.h"
#include "platform/app.h"
#include "platform/image.h"
#include "platform/loaderror.h"
#include "platform/texture.h"

void loadtiles() {
  const char* path = "graphics/tileset2.png";
  tiles = LoadAnimImage(path, CELLSIZE, CELLSIZE, 0, TILECOUNT, MASKEDIMAGE);
  if (!tiles) RuntimeError(std::string(path) + ": " + LoadError() + "\n");
  std::fill(tiles_tex, tiles_tex + TILECOUNT, 0);
  for (int n = 0; n < TILECOUNT; n++) tiles_tex[n] = GLTexFromPixmap(tiles->pixmaps[n], 0);
}
