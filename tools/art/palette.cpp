// palette.cpp -- reading the palette file.
#include "tools/art/palette.h"

#include <fstream>
#include <sstream>

namespace {

bool hexcolour(const std::string& text, Colour& out) {
  // Accepts #rrggbb or #rrggbbaa; a missing alpha pair leaves alpha at 255.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  unsigned v[4] = {0, 0, 0, 255};
  // i steps over pairs: for nine characters, i = 0, 2, 4 and 6 fill v[0] to v[3].
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    std::string pair = text.substr(i + 1, 2);
    // The digit check runs first because stoul would also accept signs and leading spaces.
    if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    v[i / 2] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
  }
  out = Colour{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
  return true;
}

}  // namespace

Palette::Palette(const std::string& path) : path_(path) {
  std::ifstream in(path);
  if (!in) toolfail(path + ": cannot read the palette");
  std::string line;
  // Skipped lines are still counted, so error messages name the file's real line.
  for (int number = 1; std::getline(in, line); number++) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, hex, rest;
    // A line holding only spaces is skipped like an empty one.
    if (!(words >> name)) continue;
    Colour c;
    // A third word on the line is also an error.
    if (!(words >> hex) || !hexcolour(hex, c) || (words >> rest))
      toolfail(path + ":" + std::to_string(number) + ": expected a name and #rrggbb");
    // emplace fails for a name already present, which ends the tool.
    if (!colours_.emplace(name, c).second)
      toolfail(path + ":" + std::to_string(number) + ": colour " + name + " named twice");
  }
}

Colour Palette::operator[](const std::string& name) const {
  auto found = colours_.find(name);
  if (found == colours_.end()) toolfail(path_ + ": no colour named " + name);
  return found->second;
}
