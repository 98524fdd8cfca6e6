// effects.h -- the sound effects file: each effect a length, a peak level and the tones that
// make it up.
//
//   effect <name> seconds <s> [peak <p>]
//   tone <key> <value> ...       (see Tone for the keys)
//
// Lines beginning with ';' are comments.
#pragma once

#include <string>
#include <vector>

#include "tools/audio/tone.h"

struct Effect {
  std::string name;
  double seconds = 0;
  double peak = 0.9;
  std::vector<Tone> tones;
  // Frames of the rendered effect.
  long frames() const;
};

// Reads the effects file; a malformed line ends the tool with a line naming it.
std::vector<Effect> readeffects(const std::string& path);

// The effect as mono samples, scaled to its peak and faded out over its last milliseconds.
std::vector<float> rendereffect(const Effect& effect);

// Prints "where: why" to standard error and exits with status 1.
[[noreturn]] void soundfail(const std::string& where, const std::string& why);
