// headless.h -- the backend for tests and benchmarks: scripted input by frame, no window, a
// fixed clock, no pacing, no audio device unless asked for; it records displays, frames,
// picture draws and sound requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sound/soundwatch.h"

// From its making until it is destroyed, it is the sound watcher and records every PlaySound.
class HeadlessBackend : public Backend, public SoundWatcher {
 public:
  HeadlessBackend();

  struct SoundRequest {
    const TSound* sound;
    const TChannel* channel;
    int frame;  // frames presented before the request
  };
  struct PictureDraw {
    const TImage* image;
    int frame;
    float x, y;
    int presented;  // frames presented before the draw
  };

  // Scripts an event, handed over by the first event query once `frame` frames have been
  // presented (frame 0: from the start).
  void At(int frame, const InputEvent& event);
  void KeyPress(int frame, int key);    // a key goes down
  void KeyRelease(int frame, int key);  // and up again
  void KeyTap(int frame, int key);      // down and up, both in the same query
  void MouseMove(int frame, int x, int y);

  // Frames presented so far (Flip calls while a display was open).
  int Frames() const { return frames_; }

  // When set, opening a display fails.
  bool fail_display = false;
  // When set, OpenAudio succeeds (and nothing pulls from the source).
  bool audio_device = false;

  std::vector<DisplayMode> opened;  // every display opened, in order
  int closed = 0;                   // displays closed
  bool display_open = false;
  bool pointer_visible = true;
  std::vector<SoundRequest> sounds;
  std::vector<PictureDraw> pictures;
  int clears = 0;
  AudioSource* audio = nullptr;

  // The clock: starts at 1000 ms, advances 16 ms per presented frame and by every Sleep.
  uint32_t clock_ms = 1000;

  bool OpenDisplay(const DisplayMode& mode) override;
  void CloseDisplay() override;
  void Present(int sync) override;
  void TakeEvents(std::vector<InputEvent>& out) override;
  void SetPointerVisible(bool visible) override { pointer_visible = visible; }
  void ClearPicture(int, int, int) override { clears++; }
  void DrawPicture(const TImage& image, int frame, float x, float y, int, int, int) override;
  uint32_t Millis() override { return clock_ms; }
  void Sleep(int ms) override { clock_ms += static_cast<uint32_t>(ms); }
  bool OpenAudio(AudioSource* source) override;
  void CloseAudio() override { audio = nullptr; }
  // The way out's last step calls at_shutdown, where set: a test's report of how the game ended.
  void Shutdown() override {
    if (at_shutdown) at_shutdown();
  }
  void (*at_shutdown)() = nullptr;

  // Records the request in sounds.
  void SoundRequested(const TSound* sound, const TChannel* channel) override;

 private:
  struct Scripted {
    int frame;
    InputEvent event;
  };
  std::vector<Scripted> script_;
  int frames_ = 0;
};

// Installs a fresh headless backend and gives it (owned by the platform layer).
HeadlessBackend& InstallHeadless();
