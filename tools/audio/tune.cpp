// tune.cpp -- reading the tune and its instruments, and rendering the loop.
#include "tools/audio/tune.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

#include "tools/audio/effects.h"

namespace {

std::map<std::string, Tone> readinstruments(const std::string& path) {
  std::ifstream in(path);
  if (!in) soundfail(path, "cannot read the instruments");
  std::map<std::string, Tone> instruments;
  std::string line;
  for (int number = 1; std::getline(in, line); number++) {
    std::vector<std::string> words = splitwords(line);
    if (words.empty() || words[0][0] == ';') continue;
    std::string where = path + ":" + std::to_string(number);
    if (words[0] != "instrument" || words.size() < 2)
      soundfail(where, "expected instrument <name> ...");
    Tone tone;
    std::string why = settonefields(tone, words, 2);
    if (!why.empty()) soundfail(where, why);
    if (!instruments.emplace(words[1], tone).second) soundfail(where, words[1] + " is named twice");
  }
  return instruments;
}

struct Track {
  Tone instrument;
  std::vector<std::string> tokens;  // the bars' words, '|' included
  std::string where;
};

}  // namespace

double notefrequency(const std::string& text) {
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return 0;
  int note = semitone[text[0] - 'A'];
  size_t at = 1;
  if (text[at] == '#')
    note++, at++;
  else if (text[at] == 'b')
    note--, at++;
  if (at >= text.size() || text.find_first_not_of("0123456789", at) != std::string::npos) return 0;
  int octave = std::atoi(text.c_str() + at);
  int midi = 12 * (octave + 1) + note;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Tune readtune(const std::string& tunepath, const std::string& instrumentspath) {
  std::map<std::string, Tone> instruments = readinstruments(instrumentspath);
  std::ifstream in(tunepath);
  if (!in) soundfail(tunepath, "cannot read the tune");
  Tune tune;
  // Tempo stays local because, once reading ends, only the step length in frames is kept.
  double tempo = 120;
  std::map<std::string, std::vector<std::string>> defines;
  std::vector<Track> tracks;
  std::string line;
  for (int number = 1; std::getline(in, line); number++) {
    std::vector<std::string> words = splitwords(line);
    if (words.empty() || words[0][0] == ';') continue;
    std::string where = tunepath + ":" + std::to_string(number);
    const std::string& key = words[0];
    // A keyword with the wrong word count falls through to the branches below. After a track has
    // begun, such a line becomes that track's tokens and later fails as no note.
    if (key == "tempo" && words.size() == 2) {
      tempo = std::atof(words[1].c_str());
    } else if (key == "steps" && words.size() == 2) {
      tune.steps = std::atoi(words[1].c_str());
    } else if (key == "peak" && words.size() == 2) {
      tune.peak = std::atof(words[1].c_str());
    } else if (key == "echo" && words.size() == 7 && words[1] == "delay" &&
               words[3] == "feedback" && words[5] == "mix") {
      tune.echodelay = std::atof(words[2].c_str());
      tune.echofeedback = std::atof(words[4].c_str());
      tune.echomix = std::atof(words[6].c_str());
    } else if (key == "define" && words.size() >= 3) {
      // A repeated define replaces the earlier one. Names are looked up only after the whole file
      // has been read, so a define may come after the track that uses it.
      defines[words[1]].assign(words.begin() + 2, words.end());
    } else if (key == "track" && words.size() >= 2) {
      auto found = instruments.find(words[1]);
      if (found == instruments.end()) soundfail(where, "no instrument named " + words[1]);
      // The track takes a copy of the instrument, so its key/value overrides leave the shared
      // entry untouched for other tracks and for struck instrument names.
      Track track{found->second, {}, where};
      std::string why = settonefields(track.instrument, words, 2);
      if (!why.empty()) soundfail(where, why);
      tracks.push_back(track);
    } else if (!tracks.empty()) {
      for (const std::string& w : words) tracks.back().tokens.push_back(w);
    } else {
      soundfail(where, "cannot read '" + line + "'");
    }
  }
  if (tempo <= 0 || tune.steps <= 0) soundfail(tunepath, "tempo and steps must be positive");
  if (tracks.empty()) soundfail(tunepath, "the tune has no tracks");
  // A bar is four beats of 60/tempo seconds, so a step lasts 240/tempo/steps seconds. For example,
  // tempo 120 with 8 steps gives 0.25 s, which is 0.25 × RATE frames after rounding.
  tune.stepframes = std::lround(240.0 / tempo / tune.steps * RATE);
  // The step is recomputed from the rounded frame count, so note gates fit the frame grid exactly.
  const double step = static_cast<double>(tune.stepframes) / RATE;

  // One counter serves all tracks and goes up once per tone. Every tone gets its own seed, and the
  // same file always gives the same seeds.
  uint32_t seed = 1;
  for (const Track& track : tracks) {
    // Expand the bars into steps.
    std::vector<std::vector<std::string>> bars(1);
    for (const std::string& w : track.tokens) {
      if (w == "|") {
        bars.emplace_back();
      } else if (defines.count(w)) {
        // A define's tokens go in as they are: they are not looked up again as defines, and a '|'
        // among them is not a bar break.
        for (const std::string& d : defines[w]) bars.back().push_back(d);
      } else {
        bars.back().push_back(w);
      }
    }
    // A trailing '|' leaves an empty last bar, which is dropped. An empty bar in the middle stays
    // and fails the step count below.
    if (bars.back().empty()) bars.pop_back();
    if (tune.bars == 0) tune.bars = static_cast<int>(bars.size());
    if (static_cast<int>(bars.size()) != tune.bars)
      soundfail(track.where, "this track has " + std::to_string(bars.size()) +
                                 " bars, the first has " + std::to_string(tune.bars));
    std::vector<std::string> steps;
    for (size_t b = 0; b < bars.size(); b++) {
      if (static_cast<int>(bars[b].size()) != tune.steps)
        soundfail(track.where, "bar " + std::to_string(b + 1) + " has " +
                                   std::to_string(bars[b].size()) + " steps, not " +
                                   std::to_string(tune.steps));
      steps.insert(steps.end(), bars[b].begin(), bars[b].end());
    }
    for (size_t i = 0; i < steps.size(); i++) {
      const std::string& w = steps[i];
      if (w == "-" || w == ".") continue;
      size_t held = 0;
      while (i + held + 1 < steps.size() && steps[i + held + 1] == "-") held++;
      // The start comes from whole frames, so every tone starts exactly on a step boundary.
      double start = static_cast<double>(static_cast<long>(i) * tune.stepframes) / RATE;
      size_t from = 0;
      // The word is split at each '+', and each part becomes its own tone at the same start. A
      // trailing '+' leaves an empty name, which fails as no note.
      while (from <= w.size()) {
        size_t plus = w.find('+', from);
        std::string name =
            w.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
        auto instrument = instruments.find(name);
        // A struck instrument keeps its own gate and gain: only start and seed change, so '-'
        // after it does not lengthen it.
        if (instrument != instruments.end()) {
          Tone tone = instrument->second;
          tone.start = start;
          tone.seed = seed++;
          tune.tones.push_back(tone);
        } else {
          double f = notefrequency(name);
          if (f <= 0) soundfail(track.where, "'" + name + "' is no note and no instrument");
          Tone tone = track.instrument;
          // A positive glide target is scaled by the same ratio as the frequency, keeping the
          // interval. For example, freq 220 with to 110, played as A4 (440), gives to 220.
          if (tone.to > 0) tone.to *= f / tone.freq;
          tone.freq = f;
          tone.start = start;
          tone.gate = (held + 1) * step - 0.01;
          // A little life: each note a touch louder or softer.
          tone.gain *= 0.9 + 0.1 * ((seed * 2654435761u) >> 24) / 255.0;
          tone.seed = seed++;
          tune.tones.push_back(tone);
        }
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
  }
  return tune;
}

// Every tone is mixed with wrap-around into a buffer one loop long. Then the optional echo is
// added, and finally everything is scaled so the loudest sample equals tune.peak.
std::vector<float> rendertune(const Tune& tune) {
  Buffer buffer(static_cast<size_t>(tune.frames()));
  for (const Tone& tone : tune.tones) mixtone(buffer, tone, true);
  std::vector<float>& s = buffer.samples;
  const long frames = tune.frames();
  if (tune.echodelay > 0 && tune.echomix > 0) {
    // A feedback echo around the loop: passes until what wraps around has died away, the right
    // channel a half step behind the left.
    for (int channel = 0; channel < 2; channel++) {
      // The delay is echodelay steps in frames, and the right channel waits half a step more. With
      // stepframes 1000 and echodelay 3, left is 3000 and right is 3500.
      long delay = std::lround(tune.echodelay * tune.stepframes) + channel * tune.stepframes / 2;
      std::vector<float> wet(frames, 0.0f);
      // The wet buffer is updated in place and read around the loop. The first frames of each pass
      // read values that the previous pass left at the loop's end, which is how repeats cross the
      // loop point.
      for (int pass = 0; pass < 6; pass++)
        for (long n = 0; n < frames; n++) {
          // Taking the delay modulo frames allows delays longer than the loop, and adding frames
          // keeps the index non-negative. For example, frames 8000, delay 3000 and n 1000 give
          // (1000 − 3000 + 8000) % 8000 = 6000.
          long from = (n - delay % frames + frames) % frames;
          // Feeding back dry plus wet makes each repeat feedback times the previous one.
          wet[n] = static_cast<float>(tune.echofeedback * (s[2 * from + channel] + wet[from]));
        }
      for (long n = 0; n < frames; n++)
        s[2 * n + channel] += static_cast<float>(tune.echomix) * wet[n];
    }
  }
  float loudest = 0;
  for (float v : s) loudest = std::max(loudest, std::fabs(v));
  // A silent loop gets scale 0 rather than a division by zero.
  const float scale = loudest > 0 ? static_cast<float>(tune.peak) / loudest : 0.0f;
  for (float& v : s) v *= scale;
  return s;
}
