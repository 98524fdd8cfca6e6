// sheet.h -- the tile sheet: 16 x 16 cells of 64 x 64 whose pictures match the cell numbers the
// game and the editor use.
#pragma once

#include "editor/leveleditor.h"  // BLOCKEDCELL, the cell the editor lays over a blocked cell
#include "tools/art/ground.h"
#include "tools/art/image.h"
#include "tools/art/text.h"

constexpr int SHEETCELLS = 16;  // cells per row and per column

// Paints the whole sheet. Autotile cells are drawn from the editor's pattern table, which must
// be filled first.
Image makesheet(const Ground& ground, const Font& bold);

// Cell n of a sheet as a picture of its own.
Image sheetcell(const Image& sheet, int n);
