// tone.cpp -- parsing tone fields and rendering tones.
#include "tools/audio/tone.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Parses tone settings and synthesises tones into a stereo Buffer. settonefields walks key-value
// word pairs through settonefield, which sets the wave by name, a numeric field through a table of
// member pointers, or the seed. mixtone renders a tone sample by sample: pitch with sweep and
// vibrato, a band-limited oscillator, filters, crackle, then envelope and pan, adding into the
// buffer at the tone's start. Noise and crackle come from two generators seeded from the tone's
// seed, so a tone renders the same every time.
constexpr double PI = 3.14159265358979323846;

bool number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // Only whole finite numbers pass: "3x", "inf" and the empty string, which strtod reads as 0, are
  // refused.
  return !text.empty() && end && *end == '\0' && std::isfinite(out);
}

// The correction that takes the step out of a naive saw or square at a phase wrap.
double polyblep(double t, double dt) {
  // t is the phase in cycles and dt the step per sample. Within one step after a wrap the
  // correction rises from -1 to 0, and within one step before a wrap from 0 to 1.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

struct Random {
  uint32_t state;
  double next() {  // [-1, 1)
    state = state * 1664525u + 1013904223u;
    // The top 24 bits, 0 to 16777215, divided by 8388608 give 0 to just under 2, shifted down to
    // [-1, 1).
    return (state >> 8) / 8388608.0 - 1.0;
  }
  double unit() { return (next() + 1) / 2; }
};

}  // namespace

bool settonefield(Tone& t, const std::string& key, const std::string& text) {
  if (key == "wave") {
    if (text == "sine")
      t.wave = Wave::sine;
    else if (text == "triangle")
      t.wave = Wave::triangle;
    else if (text == "square")
      t.wave = Wave::square;
    else if (text == "saw")
      t.wave = Wave::saw;
    else if (text == "noise")
      t.wave = Wave::noise;
    else
      return false;
    return true;
  }
  double v;
  if (!number(text, v)) return false;
  struct Field {
    const char* name;
    double Tone::*member;
  };
  static const Field fields[] = {
      {"duty", &Tone::duty},         {"freq", &Tone::freq},       {"to", &Tone::to},
      {"glide", &Tone::glide},       {"start", &Tone::start},     {"gate", &Tone::gate},
      {"attack", &Tone::attack},     {"decay", &Tone::decay},     {"sustain", &Tone::sustain},
      {"release", &Tone::release},   {"gain", &Tone::gain},       {"lowpass", &Tone::lowpass},
      {"highpass", &Tone::highpass}, {"vibrato", &Tone::vibrato}, {"depth", &Tone::depth},
      {"crackle", &Tone::crackle},   {"pan", &Tone::pan},
  };
  for (const Field& f : fields) {
    if (key == f.name) {
      // The member pointer picks which double of the tone receives the value.
      t.*(f.member) = v;
      return true;
    }
  }
  if (key == "seed") {
    // seed is a uint32_t, so it cannot sit in the table of doubles; the value is truncated on
    // conversion.
    t.seed = static_cast<uint32_t>(v);
    return true;
  }
  return false;
}

std::string settonefields(Tone& tone, const std::vector<std::string>& words, size_t first) {
  for (size_t i = first; i < words.size(); i += 2) {
    // An odd trailing key fails: "freq 440 gain" gives "'gain' has no value".
    if (i + 1 >= words.size()) return "'" + words[i] + "' has no value";
    if (!settonefield(tone, words[i], words[i + 1]))
      return "'" + words[i] + " " + words[i + 1] + "' is no tone setting";
  }
  return "";
}

void mixtone(Buffer& buffer, const Tone& t, bool wrap) {
  const size_t frames = buffer.frames();
  const long begin = std::lround(t.start * RATE);
  const long count = std::lround(t.length() * RATE);
  // Without a glide, the sweep spans the gate.
  const double sweep = t.glide > 0 ? t.glide : t.gate;
  // Equal-power pan: pan 0 gives about 0.707 on each side, and pan -1 gives left 1, right 0.
  const double left = std::cos((t.pan + 1) * PI / 4), right = std::sin((t.pan + 1) * PI / 4);
  // One-pole coefficient; with no lowpass it is 1, so the stages copy their input, and with no
  // highpass it is 0.
  const double lpa = t.lowpass > 0 ? 1 - std::exp(-2 * PI * t.lowpass / RATE) : 1;
  const double hpa = t.highpass > 0 ? 1 - std::exp(-2 * PI * t.highpass / RATE) : 0;
  // Two generators with different seeds keep the crackle timing apart from the noise samples.
  Random random{t.seed * 2654435761u + 12345u};
  Random bursts{t.seed * 40503u + 777u};
  double phase = 0, lp1 = 0, lp2 = 0, hp = 0, burst = 0;
  for (long n = 0; n < count; n++) {
    double time = static_cast<double>(n) / RATE;
    // Pitch: an exponential sweep, then vibrato.
    double f = t.freq;
    // An exponential sweep: halfway from 220 to 880 Hz the pitch is 220 * 4^0.5 = 440 Hz, and
    // after the sweep it holds at to.
    if (t.to > 0) f = t.freq * std::pow(t.to / t.freq, std::min(time / sweep, 1.0));
    // depth is in semitones, so a depth of 1 swings the pitch by a factor of 2^(1/12) either way.
    if (t.vibrato > 0) f *= std::pow(2.0, t.depth / 12 * std::sin(2 * PI * t.vibrato * time));
    double dt = f / RATE;
    double s;
    switch (t.wave) {
      case Wave::sine:
        s = std::sin(2 * PI * phase);
        break;
      case Wave::triangle:
        s = 1 - 4 * std::fabs(phase - 0.5);
        break;
      case Wave::saw:
        s = 2 * phase - 1 - polyblep(phase, dt);
        break;
      case Wave::square: {
        s = phase < t.duty ? 1 : -1;
        // The square steps up at phase 0 and down at duty; the shifted phase puts the falling edge
        // at 0 so polyblep can smooth it too.
        s += polyblep(phase, dt);
        double shifted = std::fmod(phase + 1 - t.duty, 1.0);
        s -= polyblep(shifted, dt);
        break;
      }
      default:
        s = random.next();
        break;
    }
    phase += dt;
    // Keeps the phase in [0, 1) for the wave formulas and polyblep.
    phase -= std::floor(phase);
    // Filters.
    lp1 += lpa * (s - lp1);
    // Two one-pole stages in series make the two poles; they run even when off, but their output
    // is used only with a lowpass.
    lp2 += lpa * (lp1 - lp2);
    s = t.lowpass > 0 ? lp2 : s;
    if (t.highpass > 0) {
      hp += hpa * (s - hp);
      // Subtracting the low-passed part leaves the highs.
      s -= hp;
    }
    // Crackle: random bursts that die within a few milliseconds.
    if (t.crackle > 0) {
      // The chance per sample is crackle / RATE, about crackle bursts a second. Each burst starts
      // between 0.3 and 1.0 and decays with a 4 ms time constant, and the floor between bursts is
      // 0.08.
      if (bursts.unit() < t.crackle / RATE) burst = 0.3 + 0.7 * bursts.unit();
      burst *= std::exp(-1.0 / (0.004 * RATE));
      s *= 0.08 + burst;
    }
    // Envelope.
    double level =
        time < t.attack
            ? time / t.attack
            : (t.decay > 0 ? t.sustain + (1 - t.sustain) * std::exp(-(time - t.attack) / t.decay)
                           : 1.0);
    // A linear fade after the gate: with gate 0.1 and release 0.01, the level halves at 0.105 s
    // and stays 0 past 0.11.
    if (time > t.gate) level *= std::max(0.0, 1 - (time - t.gate) / t.release);
    double v = s * level * t.gain;
    long at = begin + n;
    // A tone may begin before the buffer (a negative start): wrapped, that part comes round from
    // the end; otherwise it is dropped.
    if (wrap) {
      // C++ % keeps the sign, hence the correction: with 100 frames, -3 becomes 97.
      at %= static_cast<long>(frames);
      if (at < 0) at += static_cast<long>(frames);
    } else if (at >= static_cast<long>(frames)) {
      // Later frames only land further out, so the loop can stop.
      break;
    } else if (at < 0) {
      continue;
    }
    buffer.samples[2 * at] += static_cast<float>(v * left);
    buffer.samples[2 * at + 1] += static_cast<float>(v * right);
  }
}

std::vector<std::string> splitwords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}
