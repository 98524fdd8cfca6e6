// mapfile.h -- the map file: its reader loadmap, its writer savemap and their block readers and
// writers.
//
// Layout, little-endian: W (int32) at 0, H (int32) at 4, 1016 reserved bytes, then from byte
// 1024 four blocks of W x H cells each, column by column (z fastest): tiles (uint16, map),
// heights (uint8, height), fronts (uint16, front), props (uint8, blocked); then one spare byte.
#pragma once

#include <memory>
#include <string>

class TBank;

// "maps/" + world + "/map" + stage + ".map" (world and stage: level/level.h).
std::string mappath();

// Size of the blocks of a W x H level in bytes: 6 x W x H, or 0 when W or H is 0 or less.
long long mapblockbytes(int w, int h);

// Reads the map file into MAPWIDTH, MAPHEIGHT and the cells x < W, z < H of map, height, front
// and blocked. Only the header and the blocks it asks for are read; bytes after them never are.
// A file that is missing, not a regular file (refused before it is read), unreadable, shorter
// than its blocks, or whose W is above 250 or H above 12 ends the program with a line naming
// the file and the fault (exit status 255), before any grid or extent is changed.
void loadmap();

// What keeps bank from loading as a map file ("" when nothing does): shorter than its header or
// its blocks, W above 250 or H above 12. W or H of 0 or less is a level without cells.
std::string mapfault(const std::shared_ptr<TBank>& bank);

// Sets MAPWIDTH, MAPHEIGHT and the cells of the four level grids from a bank mapfault passed.
void readmap(const std::shared_ptr<TBank>& bank);

// Writes MAPWIDTH, MAPHEIGHT and the cells inside them back to the map file, replacing it, and
// gives "". A save that fails changes nothing in memory and ends nothing: it writes its line to
// standard error with a line end and gives it without one: "Couldn't write the map!" when the
// file cannot be created (nothing is written), "Error writing to stream" when a write fails
// after that (the earlier file is kept, except where it is rewritten in place: filesave.h).
std::string savemap();

// Block readers: fill one grid from bank at offset for the extent MAPWIDTH x MAPHEIGHT and give
// the offset after the block.
int readtiles(const std::shared_ptr<TBank>& bank, int offset);
int readheights(const std::shared_ptr<TBank>& bank, int offset);
int readfronts(const std::shared_ptr<TBank>& bank, int offset);
int readprops(const std::shared_ptr<TBank>& bank, int offset);

// Block writers: store one grid's cells inside MAPWIDTH x MAPHEIGHT into bank at offset and give
// the offset after the block.
int writetiles(const std::shared_ptr<TBank>& bank, int offset);
int writeheights(const std::shared_ptr<TBank>& bank, int offset);
int writefronts(const std::shared_ptr<TBank>& bank, int offset);
int writeprops(const std::shared_ptr<TBank>& bank, int offset);
