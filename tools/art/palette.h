// palette.h -- the named colours of the game's art, read from a text file of "name #rrggbb"
// lines ('#' after a space starts nothing: only a line's first character '#' makes a comment).
#pragma once

#include <map>
#include <string>

#include "tools/art/image.h"

class Palette {
 public:
  // Reads path; a missing file, a malformed line or a repeated name ends the tool.
  explicit Palette(const std::string& path);
  // The colour called name; an unknown name ends the tool.
  Colour operator[](const std::string& name) const;

 private:
  std::string path_;
  std::map<std::string, Colour> colours_;
};
