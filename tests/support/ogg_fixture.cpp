// ogg_fixture.cpp -- test sounds, encoded with the content tools' encoder.
#include "tests/support/ogg_fixture.h"

#include <cmath>

#include "tools/audio/oggwrite.h"

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, int rate, float quality) {
  std::vector<float> scaled(samples.size());
  for (size_t i = 0; i < samples.size(); i++) scaled[i] = float(samples[i]) / 32768.0f;
  return encodeogg(scaled, channels, rate, quality);
}

std::vector<int16_t> Tone(int frames, int channels, int rate, double freq, double amplitude) {
  std::vector<int16_t> out(size_t(frames) * size_t(channels));
  const double pi = 3.14159265358979323846;
  for (int i = 0; i < frames; i++)
    for (int c = 0; c < channels; c++)
      out[size_t(i) * size_t(channels) + size_t(c)] =
          int16_t(std::lrint(amplitude * std::sin(2 * pi * freq * (c + 1) * i / rate)));
  return out;
}
