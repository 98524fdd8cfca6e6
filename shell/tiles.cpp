// tiles.cpp -- the tile sheet and its textures.
#include "shell/tiles.h"

#include <algorithm>
#include <memory>
#include <string>

#include "level/assets.h"
#include "platform/image/image.h"
#include "platform/image/pictureload.h"
#include "platform/image/texture.h"
#include "platform/loaderror.h"

namespace {

// One path serves both the background load and the failure message, so the message names the file
// that was actually read.
constexpr const char* SHEET = "graphics/tileset2.png";

// The sheet, decoding since starttiles; taken by loadtiles.
std::unique_ptr<PictureLoad> sheet;

}  // namespace

// A load begins only when none is pending, so the second call, made inside loadtiles after
// startup's own call, does not decode the sheet twice.
void starttiles() {
  if (!sheet)
    sheet = std::make_unique<PictureLoad>(SHEET, CELLSIZE, CELLSIZE, 0, TILECOUNT, MASKEDIMAGE);
}

void loadtiles() {
  starttiles();
  std::unique_ptr<PictureLoad> loading = std::move(sheet);
  std::string why;
  tiles = loading->Take(why);
  if (!tiles) LoadFailed(SHEET, why);
  std::fill(tiles_tex, tiles_tex + TILECOUNT, 0);
  for (int n = 0; n < TILECOUNT; n++) tiles_tex[n] = GLTexFromPixmap(tiles->pixmaps[n], 0);
}
