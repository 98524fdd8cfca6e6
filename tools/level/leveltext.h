// leveltext.h -- a level written as text, one character per cell, and its painting into the
// level grids through the editor's own Auto steps.
//
// The text holds sections of 12 rows each (row 0, the far side, first), all rows of a section of
// one width; sections are joined left to right. Blank lines end a section; lines beginning with
// ';' are comments. Cell kinds:
//   .  grass floor (autotile set 0)      ,  stone floor (set 1)
//   =  raised block, grass top (set 0)   #  wall, stone top (set 1)
//   %  crumbling tile                    o  orb
//   !  the change tile
#pragma once

#include <string>
#include <vector>

struct LevelText {
  std::vector<std::string> rows;  // GRIDHEIGHT rows of one width
  int width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
};

// Parses text (named by source in messages); a bad character, a section of the wrong height or
// ragged width, or a level wider than the grid ends the tool with a line naming the fault.
LevelText parseleveltext(const std::string& text, const std::string& source);
// Reads and parses the file at path.
LevelText readleveltext(const std::string& path);

// Empties the grids, sets MAPWIDTH and MAPHEIGHT to the text's extent and paints every cell as
// the editor's Auto tool would: first the floors, then raised blocks and walls (so that fronts
// and shadows fit the finished ground), each column by column; then orbs, crumbling tiles and
// the change tile as plain values. Needs the pattern table filled.
void paintlevel(const LevelText& level);
