// effects.cpp -- reading and rendering the sound effects.
#include "tools/audio/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

// Reads the line-based effects file into Effect records and renders each one to mono samples.
// readeffects opens an Effect at each effect line and appends each later tone line to the latest
// one. A malformed line ends the tool through soundfail, naming the file and line. rendereffect
// mixes the tones into a stereo buffer without wrapping, sums the channels, scales the loudest
// sample to the peak and fades the tail.
void soundfail(const std::string& where, const std::string& why) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), why.c_str());
  std::exit(1);
}

long Effect::frames() const {
  return std::lround(seconds * RATE);
}

std::vector<Effect> readeffects(const std::string& path) {
  std::ifstream in(path);
  if (!in) soundfail(path, "cannot read the sound effects");
  std::vector<Effect> effects;
  std::string line;
  for (int number = 1; std::getline(in, line); number++) {
    std::vector<std::string> words = splitwords(line);
    // splitwords yields only non-empty words, so words[0][0] exists.
    if (words.empty() || words[0][0] == ';') continue;
    std::string where = path + ":" + std::to_string(number);
    if (words[0] == "effect") {
      Effect e;
      if (words.size() < 4 || words[2] != "seconds")
        soundfail(where, "expected effect <name> seconds <s>");
      e.name = words[1];
      // atof gives 0 for text that is no number, which the range check below rejects.
      e.seconds = std::atof(words[3].c_str());
      if (words.size() >= 6 && words[4] == "peak") e.peak = std::atof(words[5].c_str());
      if (e.seconds <= 0 || e.seconds > 10)
        soundfail(where, "an effect lasts more than 0 and at most 10 s");
      effects.push_back(e);
    } else if (words[0] == "tone") {
      if (effects.empty()) soundfail(where, "a tone before any effect");
      Tone tone;
      std::string why = settonefields(tone, words, 1);
      if (!why.empty()) soundfail(where, why);
      effects.back().tones.push_back(tone);
    } else {
      soundfail(where, "expected 'effect' or 'tone'");
    }
  }
  return effects;
}

std::vector<float> rendereffect(const Effect& effect) {
  Buffer buffer(static_cast<size_t>(effect.frames()));
  for (const Tone& tone : effect.tones) mixtone(buffer, tone, false);
  std::vector<float> mono(buffer.frames());
  float loudest = 0;
  for (size_t i = 0; i < mono.size(); i++) {
    mono[i] = buffer.samples[2 * i] + buffer.samples[2 * i + 1];
    loudest = std::max(loudest, std::fabs(mono[i]));
  }
  // A silent effect gets scale 0 instead of a division by zero.
  const float scale = loudest > 0 ? static_cast<float>(effect.peak) / loudest : 0.0f;
  const size_t fade = std::min(mono.size(), static_cast<size_t>(RATE / 200));
  for (size_t i = 0; i < mono.size(); i++) {
    mono[i] *= scale;
    size_t left = mono.size() - i;
    // The fade is RATE / 200 = 220 frames (5 ms), and the factor is (left - 1) / 220, so the last
    // sample becomes 0.
    if (left <= fade) mono[i] *= static_cast<float>(left - 1) / fade;
  }
  return mono;
}
