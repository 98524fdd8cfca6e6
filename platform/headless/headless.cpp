// headless.cpp -- the test backend.
#include "platform/headless/headless.h"

#include <algorithm>
#include <memory>

HeadlessBackend::HeadlessBackend() {
  // It registers as the sound watcher, so every PlaySound lands in SoundRequested.
  WatchSounds(this);
}

void HeadlessBackend::At(int frame, const InputEvent& event) {
  // Stable: events of one frame arrive in the order they were scripted.
  auto pos = std::upper_bound(script_.begin(), script_.end(), frame,
                              [](int f, const Scripted& s) { return f < s.frame; });
  script_.insert(pos, Scripted{frame, event});
}

void HeadlessBackend::KeyPress(int frame, int key) {
  InputEvent e;
  e.type = InputEventType::KeyDown;
  e.code = key;
  At(frame, e);
}

void HeadlessBackend::KeyRelease(int frame, int key) {
  InputEvent e;
  e.type = InputEventType::KeyUp;
  e.code = key;
  At(frame, e);
}

// Both events go to the same frame, press first, so one TakeEvents hands over the key going down
// and then up.
void HeadlessBackend::KeyTap(int frame, int key) {
  KeyPress(frame, key);
  KeyRelease(frame, key);
}

void HeadlessBackend::MouseMove(int frame, int x, int y) {
  InputEvent e;
  e.type = InputEventType::MouseMove;
  e.x = x;
  e.y = y;
  At(frame, e);
}

bool HeadlessBackend::OpenDisplay(const DisplayMode& mode) {
  // A refused display leaves opened and display_open untouched.
  if (fail_display) return false;
  opened.push_back(mode);
  display_open = true;
  return true;
}

void HeadlessBackend::CloseDisplay() {
  // Only closing an open display is counted, so a second close adds nothing.
  if (display_open) closed++;
  display_open = false;
}

void HeadlessBackend::Present(int) {
  frames_++;
  // The clock advances 16 ms per frame whatever sync is.
  clock_ms += 16;
}

void HeadlessBackend::TakeEvents(std::vector<InputEvent>& out) {
  auto end = std::find_if(script_.begin(), script_.end(),
                          [this](const Scripted& s) { return s.frame > frames_; });
  for (auto it = script_.begin(); it != end; ++it) out.push_back(it->event);
  script_.erase(script_.begin(), end);
}

void HeadlessBackend::DrawPicture(const TImage& image, int frame, float x, float y, int, int, int) {
  // The count of frames presented so far is stored with each draw; the colour arguments are
  // ignored.
  pictures.push_back(PictureDraw{&image, frame, x, y, frames_});
}

bool HeadlessBackend::OpenAudio(AudioSource* source) {
  if (!audio_device) return false;
  audio = source;
  return true;
}

void HeadlessBackend::SoundRequested(const TSound* sound, const TChannel* channel) {
  sounds.push_back(SoundRequest{sound, channel, frames_});
}

HeadlessBackend& InstallHeadless() {
  auto backend = std::make_unique<HeadlessBackend>();
  // The reference is taken before ownership moves to the platform layer, and it stays valid while
  // that layer keeps the backend.
  HeadlessBackend& ref = *backend;
  InstallBackend(std::move(backend));
  return ref;
}
