// backend.cpp -- the installed backend, and the null backend that serves until one is installed.
#include "platform/backend.h"

#include "platform/sound.h"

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

std::unique_ptr<Backend>& Installed() {
  static std::unique_ptr<Backend> backend = std::make_unique<NullBackend>();
  return backend;
}

}  // namespace

void InstallBackend(std::unique_ptr<Backend> backend) {
  // The sound output's device belongs to the backend that opened it.
  StopSoundOutput();
  Installed() = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

Backend& CurrentBackend() {
  return *Installed();
}
