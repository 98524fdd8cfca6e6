// texture.h -- OpenGL textures made from pixel buffers.
#pragma once

#include <memory>

struct TPixmap;

// Uploads pixmap as a new RGBA8 texture of one level (no mipmaps when mipmap is 0), sets no
// texture parameter, restores the previous 2-D texture binding and unpack row length, and gives
// the texture's name; 0 for a null or empty pixmap. With mipmap set, the smaller levels follow,
// each a 2 x 2 average of the one above.
int GLTexFromPixmap(const std::shared_ptr<TPixmap>& pixmap, int mipmap = 0);
