// backend.cpp -- the installed backend, and the null backend that serves until one is installed.
#include "platform/backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

class NullBackend : public Backend {
 public:
  bool OpenDisplay(const DisplayMode&) override { return false; }
  void CloseDisplay() override {}
  void Present(int) override {}
  void TakeEvents(std::vector<InputEvent>&) override {}
  void SetPointerVisible(bool) override {}
  void ClearPicture(int, int, int) override {}
  void DrawPicture(const TImage&, int, float, float, int, int, int) override {}
  uint32_t Millis() override {
    using namespace std::chrono;
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void Sleep(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  bool OpenAudio(AudioSource*) override { return false; }
  void CloseAudio() override {}
};

std::vector<void (*)()>& Releases() {
  static std::vector<void (*)()> releases;
  return releases;
}

std::unique_ptr<Backend>& Installed() {
  // Never destroyed: a thread of the platform's (the sound output's opening, the audio device's)
  // may still be at work on the backend when a plain exit runs the statics' destructors.
  static auto* backend = new std::unique_ptr<Backend>(std::make_unique<NullBackend>());
  return *backend;
}

}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
  for (void (*release)() : Releases()) release();
  Installed() = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

Backend& CurrentBackend() {
  return *Installed();
}

void OnBackendReplaced(void (*release)()) {
  std::vector<void (*)()>& releases = Releases();
  if (std::find(releases.begin(), releases.end(), release) == releases.end())
    releases.push_back(release);
}
