// leveltext.cpp -- reading level text and painting it with the editor's Auto steps.
#include "tools/level/leveltext.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "autotile/autotile.h"
#include "editor/leveleditor.h"
#include "level/level.h"

namespace {

// Every parse error goes through here: it prints "where: why" and exits with status 1.
[[noreturn]] void fail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

// Parsing rejects any character not in this list, so kindof's default branch is only ever reached
// by '!'.
constexpr char KINDS[] = ".,=#%o!";

// Tells paintlevel what to do with one cell: which autotile set to paint, at what height, and
// which plain value to write afterwards.
struct Kind {
  int set;     // autotile set painted, -1 for none
  int height;  // height painted
  int value;   // plain map value set after autotiling, 0 for none
};

Kind kindof(char c) {
  switch (c) {
    case '.':
      return {0, 0, 0};
    case ',':
      return {1, 0, 0};
    case '=':
      return {0, 1, 0};
    case '#':
      return {1, 2, 0};
    case '%':
      return {-1, 0, CRUMBLETILE};
    case 'o':
      return {-1, 0, ORBTILE};
    default:
      return {0, 0, CHANGETILE};  // '!'
  }
}

// The editor's Auto tool, left button, on cell [x, z], in autotile set `set` at height h.
void autopaint(int x, int z, int set, int h) {
  // These editor globals are set before each call, so every cell is painted with its own set and
  // height rather than whatever the last cell left.
  current_autotile = set;
  current_height = h;
  ::autopaint(x, z);
}

}  // namespace

LevelText parseleveltext(const std::string& text, const std::string& source) {
  LevelText level;
  level.rows.assign(GRIDHEIGHT, "");
  std::vector<std::string> section;
  int sectionline = 0;
  // Does nothing on a run of blank lines. Otherwise it checks the gathered section and appends row
  // z to level row z, so two sections 10 and 6 wide give rows 16 wide.
  auto close = [&]() {
    if (section.empty()) return;
    std::string where = source + ":" + std::to_string(sectionline);
    if (static_cast<int>(section.size()) != GRIDHEIGHT)
      fail(where, "a section needs " + std::to_string(GRIDHEIGHT) + " rows, this one has " +
                      std::to_string(section.size()));
    for (const std::string& row : section)
      if (row.size() != section[0].size()) fail(where, "the rows of a section differ in width");
    for (int z = 0; z < GRIDHEIGHT; z++) level.rows[z] += section[z];
    section.clear();
  };
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    // Drops the carriage return that CRLF files leave behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A comment line does not end a section, so comments may sit between a section's rows.
    if (!line.empty() && line[0] == ';') continue;
    if (line.find_first_not_of(" \t") == std::string::npos) {
      close();
      continue;
    }
    size_t bad = line.find_first_not_of(KINDS);
    if (bad != std::string::npos)
      fail(source + ":" + std::to_string(number),
           std::string("no cell kind is written '") + line[bad] + "'");
    // Remembers the section's first line so size errors can point at it.
    if (section.empty()) sectionline = number;
    section.push_back(line);
  }
  // Handles a final section that has no blank line after it.
  close();
  if (level.width() == 0) fail(source, "the level has no cells");
  if (level.width() > GRIDWIDTH)
    fail(source, "the level is " + std::to_string(level.width()) + " columns wide, more than " +
                     std::to_string(GRIDWIDTH));
  return level;
}

LevelText readleveltext(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot read the level text");
  std::ostringstream text;
  text << in.rdbuf();
  return parseleveltext(text.str(), path);
}

void paintlevel(const LevelText& level) {
  creategrids();
  MAPWIDTH = level.width();
  MAPHEIGHT = GRIDHEIGHT;
  // Visits column by column, x outer and z inner.
  auto each = [&](auto visit) {
    for (int x = 0; x < level.width(); x++)
      for (int z = 0; z < GRIDHEIGHT; z++) visit(x, z, kindof(level.rows[z][x]));
  };
  each([](int x, int z, Kind k) {
    if (k.set >= 0 && k.height == 0) autopaint(x, z, k.set, 0);
  });
  // Blocks and walls are painted only after every floor exists.
  each([](int x, int z, Kind k) {
    if (k.set >= 0 && k.height > 0) autopaint(x, z, k.set, k.height);
  });
  // The value is written after autotiling so that nothing overwrites it. A '!' cell is first
  // painted as grass floor and then replaced here.
  each([](int x, int z, Kind k) {
    if (k.value) map[x][z] = static_cast<uint16_t>(k.value);
  });
}
