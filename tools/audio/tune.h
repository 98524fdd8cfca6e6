// tune.h -- the music: instruments, and a tune of tracks written as bars of steps, rendered as
// a seamless loop.
//
// Instruments file:  instrument <name> <key> <value> ...   (see Tone for the keys)
// Tune file:
//   tempo <beats per minute>        four beats to a bar
//   steps <steps per bar>
//   peak <level>                    the loudest sample of the rendered loop
//   echo delay <steps> feedback <f> mix <m>
//   define <name> <token> ...       a run of steps used by name inside bars
//   track <instrument> [<key> <value> ...]
//     then bars separated by '|', over as many lines as needed: a note (C4, F#3, Bb5), notes
//     joined by '+' for a chord, '-' to hold the step before for one more step, '.' for rest,
//     or the name of an instrument to strike that instrument as it is.
// Lines beginning with ';' are comments. Every track has the same number of bars.
#pragma once

#include <string>
#include <vector>

#include "tools/audio/tone.h"

struct Tune {
  long stepframes = 0;  // frames per step
  int steps = 8;        // steps per bar
  int bars = 0;
  double peak = 0.35;
  double echodelay = 0, echofeedback = 0, echomix = 0;  // delay in steps
  std::vector<Tone> tones;
  long frames() const { return stepframes * steps * bars; }
};

// Reads both files; a malformed line ends the tool with a line naming it.
Tune readtune(const std::string& tunepath, const std::string& instrumentspath);

// The loop as interleaved stereo samples: notes ringing past the end sound again from the start,
// and the echo runs around the loop, so the last sample leads into the first.
std::vector<float> rendertune(const Tune& tune);

// Frequency of a note name such as C4, F#3 or Bb5; 0 when text is none.
double notefrequency(const std::string& text);
