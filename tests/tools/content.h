// content.h -- where the content tests find the game folder the build wrote and the data/
// sources it was made from.
#pragma once

#include <string>

inline std::string gamefile(const std::string& name) {
  return std::string(TILTBALL_GAME_DIR) + "/" + name;
}

inline std::string datafile(const std::string& name) {
  return std::string(TILTBALL_DATA_DIR) + "/" + name;
}
