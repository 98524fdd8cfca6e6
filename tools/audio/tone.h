// tone.h -- one synthesised sound: a waveform with a pitch sweep, vibrato, an envelope,
// filters and crackle, described by "key value" pairs and mixed into a sample buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int RATE = 44100;

enum class Wave { sine, triangle, square, saw, noise };

struct Tone {
  Wave wave = Wave::sine;
  double duty = 0.5;      // square: share of the period spent high
  double freq = 440;      // Hz at the start
  double to = 0;          // Hz the pitch sweeps to (0: no sweep)
  double glide = 0;       // seconds the sweep takes (0: the whole gate)
  double start = 0;       // seconds from the buffer's start
  double gate = 0.1;      // seconds before the release begins
  double attack = 0.002;  // seconds to full level
  double decay = 0;       // time constant (s) of the fall from full to sustain (0: none)
  double sustain = 1;     // level held after the decay
  double release = 0.01;  // seconds of the fade after the gate
  double gain = 0.5;
  double lowpass = 0;   // Hz, two poles (0: none)
  double highpass = 0;  // Hz, one pole (0: none)
  double vibrato = 0;   // Hz
  double depth = 0;     // vibrato depth in semitones
  double crackle = 0;   // random bursts per second (0: steady)
  double pan = 0;       // -1 left to 1 right
  uint32_t seed = 1;    // noise and crackle
  // Seconds the tone sounds: gate plus release.
  double length() const { return gate + release; }
};

// Sets the field key of tone from text; false when key names no field or text is no value.
bool settonefield(Tone& tone, const std::string& key, const std::string& text);

// Reads "key value" pairs from words[first] on into tone; gives "" or what is wrong.
std::string settonefields(Tone& tone, const std::vector<std::string>& words, size_t first);

// Stereo frames (left, right interleaved) of a buffer; a tone mixes into it at its start,
// panned, wrapping around the end when wrap is set (for a seamless loop) or cut off there.
struct Buffer {
  explicit Buffer(size_t frames) : samples(frames * 2, 0.0f) {}
  size_t frames() const { return samples.size() / 2; }
  std::vector<float> samples;
};
void mixtone(Buffer& buffer, const Tone& tone, bool wrap);

// Splits a line into words at spaces and tabs.
std::vector<std::string> splitwords(const std::string& line);
