// tools.cpp -- the four painting tools: the left button paints the cell, the right one clears
// it, each as the tool mode says.
#include <cstdint>

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "level/cells.h"
#include "platform/input.h"

namespace {

void setmap(int value, int x, int z) {
  map[x][z] = uint16_t(value & 0xFFFF);
}
void setheight(int value, int x, int z) {
  height[x][z] = uint8_t(value & 0xFF);
}
void setfront(int value, int x, int z) {
  front[x][z] = uint16_t(value & 0xFFFF);
}
void setblocked(int value, int x, int z) {
  blocked[x][z] = uint8_t(value & 0xFF);
}

}  // namespace

void autopaint(int x, int z) {
  if (!incell(x, z)) return;
  setmap(current_autotile * PATTERNCOUNT + 1, x, z);
  setheight(current_height, x, z);
  // Fits the block around the new tile at its new height; then, unless the cell carries a
  // front face of its own (65 and above), the default face and the fitted ones around it.
  evaluate(x, z);
  if (front[x][z] < 65) {
    setfront(DEFAULTFRONT, x, z);
    dofronts(x, z);
  }
}

void autotool(int x, int z) {
  if (!incell(x, z)) return;
  if (MouseDown(1)) autopaint(x, z);
  if (MouseDown(2)) {
    setmap(ERASETILE, x, z);
    setheight(0, x, z);
    setblocked(0, x, z);
    evaluate(x, z);
  }
}

void manualtool(int x, int z) {
  if (!incell(x, z)) return;
  if (MouseDown(1)) {
    setheight(current_height, x, z);
    setmap(current_tile, x, z);
    if (front[x][z] == 0) setfront(DEFAULTFRONT, x, z);
  }
  if (MouseDown(2)) {
    setmap(ERASETILE, x, z);
    setheight(0, x, z);
    setblocked(0, x, z);
  }
}

void fronttool(int x, int z) {
  if (!incell(x, z)) return;
  if (MouseDown(1)) setfront(current_tile, x, z);
  if (MouseDown(2)) {
    setmap(0, x, z);
    setheight(0, x, z);
  }
}

void blockedtool(int x, int z) {
  if (!incell(x, z)) return;
  if (MouseDown(1)) setblocked(1, x, z);
  if (MouseDown(2)) {
    setblocked(0, x, z);
    setmap(0, x, z);
    setheight(0, x, z);
  }
}
