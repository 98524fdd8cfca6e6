// texture.h -- OpenGL textures made from pixel buffers.
#pragma once

#include <memory>

struct TPixmap;

// Uploads pixmap as a new RGBA8 texture of one level (no mipmaps when mipmap is 0), sets no
// texture parameter, restores the previous 2-D texture binding and unpack row length, and gives
// the texture's name.
int GLTexFromPixmap(const std::shared_ptr<TPixmap>& pixmap, int mipmap = 0);
