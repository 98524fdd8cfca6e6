// system.cpp -- time, chance and trace output.
#include "platform/system.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/backend.h"
#include "platform/signals.h"

namespace {

// xorshift64*: small, fast and the same on every machine.
uint64_t rnd_state = 0x9E3779B97F4A7C15ull;

uint64_t NextRandom() {
  rnd_state ^= rnd_state >> 12;
  rnd_state ^= rnd_state << 25;
  rnd_state ^= rnd_state >> 27;
  return rnd_state * 0x2545F4914F6CDD1Dull;
}

}  // namespace

int MilliSecs() {
  return static_cast<int>(CurrentBackend().Millis());
}

void Delay(int ms) {
  ExitIfSignalled();
  if (ms > 0) CurrentBackend().Sleep(ms);
  ExitIfSignalled();
}

void SeedRnd(int seed) {
  // splitmix64 of the seed, so that nearby seeds give unrelated sequences; never zero.
  uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  rnd_state = z ? z : 0x9E3779B97F4A7C15ull;
}

int Rand(int lo, int hi) {
  if (hi < lo) {
    int t = lo;
    lo = hi;
    hi = t;
  }
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Multiply-shift keeps the draw unbiased enough for any span of an Int.
  uint64_t r = NextRandom() >> 32;
  return static_cast<int>(lo + static_cast<int64_t>((r * span) >> 32));
}

double Sin(double degrees) {
  return std::sin(degrees * (M_PI / 180.0));
}

namespace {

// A line the output cannot take at once (a pipe nobody reads, a stopped terminal) is dropped,
// and so is one whose write fails (a closed pipe or terminal: SIGPIPE is ignored, signals.h).
void WriteOut(const char* at, size_t left) {
  pollfd out{STDOUT_FILENO, POLLOUT, 0};
  if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) return;
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, at, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void Print(const std::string& text) {
  // One write per line, straight to the descriptor: nothing waits in a buffer, and a line is
  // never split by another writer.
  char small[256];
  if (text.size() + 2 <= sizeof small) {
    std::memcpy(small, text.data(), text.size());
    std::memcpy(small + text.size(), "\r\n", 2);
    WriteOut(small, text.size() + 2);
  } else {
    WriteOut((text + "\r\n").data(), text.size() + 2);
  }
}
