// outofmemory_test.cpp -- a load that cannot get the memory it needs (an address-space limit)
// fails with the reason "out of memory", whichever decoder ran out: pictures decoded by our own
// code and by SDL's, and sounds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "platform/sound/sound.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/wav_fixture.h"

namespace {

// The address space held to what it has now and bytes more; it is read without taking memory.
void Limit(long long bytes) {
  char text[64] = {};
  const int fd = open("/proc/self/statm", O_RDONLY);
  if (fd < 0 || read(fd, text, sizeof text - 1) <= 0) std::_Exit(3);
  close(fd);
  const rlimit to{rlim_t(std::strtoll(text, nullptr, 10) * sysconf(_SC_PAGESIZE) + bytes),
                  RLIM_INFINITY};
  if (setrlimit(RLIMIT_AS, &to) != 0) std::_Exit(3);
}

// For a death test's child: room bytes of memory left and no more, the heap's free blocks (the
// parent's, freed before the fork) taken first.
void RoomFor(long long room) {
  Limit(0);
  void* volatile block;  // each block taken, or the compiler may take none
  do block = std::malloc(512);
  while (block);
  Limit(room);
}

std::vector<uint8_t> Bands(int w, int h, int channels) {
  std::vector<uint8_t> pixels(size_t(w) * size_t(h) * size_t(channels), 255);
  for (size_t p = 0; p < pixels.size(); p += size_t(channels))
    pixels[p] = uint8_t(40 + (p / size_t(channels)) % 200);
  return pixels;
}

TEST(OutOfMemory, ALoadThatCannotGetItsMemoryIsRefusedForIt) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizer's own reservations do not fit an address-space limit";
#endif
  TempDir dir;
  WriteFile("big.png", RGBPNG(4096, 2048, Bands(4096, 2048, 3)));
  WriteFile("big.tga", TGAFile(2048, 2048, Bands(2048, 2048, 4), 24, 0));
  WriteFile("big.bmp", BMPFile(2048, 2048, Bands(2048, 2048, 4), 24));
  ASSERT_TRUE(WriteSilentWAV("long.wav", 2, 44100, 10 * 60));
  struct Case {
    const char* what;
    std::function<bool()> load;  // true when it gave something
    long long room;              // the file's bytes and a little more
  } cases[] = {
      {"a PNG picture (32 MiB of pixels)", [] { return bool(LoadImage("big.png")); }, 16 << 20},
      {"a TGA picture, which SDL decodes", [] { return bool(LoadImage("big.tga")); }, 18 << 20},
      {"a BMP picture, which SDL decodes", [] { return bool(LoadImage("big.bmp")); }, 18 << 20},
      {"a sound (100 MiB of samples)", [] { return bool(ReadSound("long.wav", 0)); }, 32 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          RoomFor(c.room);
          const bool loaded = c.load();
          std::fputs(loaded ? "loaded" : LoadError().c_str(), stderr);
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^out of memory$");
  }
}

}  // namespace
