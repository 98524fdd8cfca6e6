// frame_record.cpp -- a headless run of a game folder through the real main, printed as one
// line per presented frame: a hash of the frame's OpenGL calls and uploads, the ball and the
// scroll. Two builds that play alike print the same lines; stdout's trace lines go to stdout as
// usual, the frame lines to standard error.
//
//   frame_record FOLDER [FRAMES] 2>frames.txt >trace.txt
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "level/level.h"
#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/shell.h"
#include "tests/support/recording_gl.h"

namespace {

uint64_t Mix(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < size; i++) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

class RecordingBackend : public HeadlessBackend {
 public:
  int frames_wanted = 5400;
  // Standard error as it was at the start: the platform silences descriptor 2 for a while as
  // the sound output starts.
  FILE* out = fdopen(dup(STDERR_FILENO), "w");

  void Present(int sync) override {
    uint64_t h = 14695981039346656037ull;
    for (const GLCall& c : recgl::Calls()) {
      h = Mix(h, c.name.data(), c.name.size());
      h = Mix(h, c.args.data(), c.args.size() * sizeof(double));
      h = Mix(h, c.texels.data(), c.texels.size());
    }
    recgl::ClearCalls();
    std::fprintf(out, "%d %016llx %a %a %a %a %d\n", Frames(), (unsigned long long)h, ballx, bally,
                 ballz, mapx, orbs);
    HeadlessBackend::Present(sync);
    if (Frames() == frames_wanted) {
      std::fflush(out);
      std::exit(0);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || chdir(argv[1]) != 0) {
    std::fprintf(stderr, "usage: frame_record FOLDER [FRAMES]\n");
    return 2;
  }
  auto backend = std::make_unique<RecordingBackend>();
  if (argc > 2) backend->frames_wanted = std::atoi(argv[2]);
  RecordingBackend& b = *backend;
  // The intros: Space once the second shows; then steering that changes every few seconds.
  b.KeyTap(260, KEYSPACE);
  const int keys[] = {KEYRIGHT, KEYDOWN, KEYRIGHT, KEYUP, KEYLEFT, KEYRIGHT, KEYUP, KEYDOWN};
  for (int i = 0; i < 60; i++) {
    const int at = 300 + i * 90;
    const int key = keys[i % 8];
    b.KeyPress(at, key);
    b.KeyRelease(at + 40 + (i * 7) % 45, key);
  }
  b.KeyTap(b.frames_wanted + 100, KEYESCAPE);
  InstallBackend(std::move(backend));
  tiltball::main();
  return 0;
}
