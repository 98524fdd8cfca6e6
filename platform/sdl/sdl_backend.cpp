// sdl_backend.cpp -- the SDL2 backend: its display, frames, events, clock and audio device.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include "platform/backend.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_keyfilter.h"
#include "platform/sdl/sdl_pacing.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_target.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_x11.h"

namespace {

int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

class SdlBackend : public Backend {
 public:
  ~SdlBackend() override;

  bool OpenDisplay(const DisplayMode& mode) override;
  void CloseDisplay() override;
  void Present(int sync) override;
  void TakeEvents(std::vector<InputEvent>& out) override;
  void SetPointerVisible(bool visible) override;
  void ClearPicture(int r, int g, int b) override;
  void DrawPicture(const TImage& image, int frame, float x, float y, int r, int g, int b) override;
  uint32_t Millis() override;
  void Sleep(int ms) override;
  bool OpenAudio(AudioSource* source) override;
  void CloseAudio() override;
  void WatchDisplay() override;
  std::string DisplayName() override;
  void Shutdown() override;

 private:
  bool StartVideo();
  void Refit();

  bool video_ = false;
  bool audio_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  Uint32 window_id_ = 0;
  bool opengl_ = false;
  bool depth_ = false;
  int width_ = 0;
  int height_ = 0;
  int drawable_w_ = 0;
  int drawable_h_ = 0;
  int swap_interval_ = 0;
  bool pointer_visible_ = true;
  FrameTarget target_;
  PictureDrawer picture_;
  FramePacer pacer_;
  KeyFilter keys_;
};

SdlBackend::~SdlBackend() {
  Shutdown();
}

// In the way out's order: the display, then the audio device.
void SdlBackend::Shutdown() {
  CloseDisplay();
  CloseAudio();
  if (SDL_WasInit(0) != 0) SDL_Quit();
  video_ = false;
}

bool SdlBackend::StartVideo() {
  if (!video_) {
    // Before SDL's own handler, which then hands protocol errors on to ours.
    SdlHandleX11Errors();
    video_ = SdlStartVideo();
  }
  return video_;
}

bool SdlBackend::OpenDisplay(const DisplayMode& mode) {
  CloseDisplay();
  if (mode.width <= 0 || mode.height <= 0 || !StartVideo()) return false;

  bool depth = (mode.flags & GRAPHICSDEPTHBUFFER) != 0;
  window_ = SdlCreateDisplayWindow(mode, depth);
  if (!window_) return false;
  SDL_ShowWindow(window_);

  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  bool vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  swap_interval_ = 1;
  // The vertical blank paces frames where it can; the clock keeps them to the display's rate
  // where it cannot, and on screens faster than that.
  int hz = mode.hz > 0 ? mode.hz : 60;
  pacer_.Start(1000000 / hz, vsync ? 2000 : 0);

  window_id_ = SDL_GetWindowID(window_);
  opengl_ = mode.opengl;
  depth_ = depth;
  width_ = mode.width;
  height_ = mode.height;
  SDL_GL_GetDrawableSize(window_, &drawable_w_, &drawable_h_);
  target_.Open(width_, height_, drawable_w_, drawable_h_, depth_);
  if (!opengl_) picture_.Open(width_, height_);
  keys_.DisplayOpened();
  SDL_ShowCursor(pointer_visible_ ? SDL_ENABLE : SDL_DISABLE);
  return true;
}

void SdlBackend::CloseDisplay() {
  if (!window_) return;
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    picture_.Close();
    target_.Close();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  // Destroying a full-screen window gives the screen its desktop mode back.
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  context_ = nullptr;
  window_id_ = 0;
}

void SdlBackend::Refit() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  if (w == drawable_w_ && h == drawable_h_) return;
  drawable_w_ = w;
  drawable_h_ = h;
  target_.Close();
  target_.Open(width_, height_, drawable_w_, drawable_h_, depth_);
}

void SdlBackend::Present(int sync) {
  if (!window_) return;
  int interval = sync == 0 ? 0 : 1;
  if (interval != swap_interval_) {
    SDL_GL_SetSwapInterval(interval);
    swap_interval_ = interval;
  }
  target_.BeforeSwap();
  SDL_GL_SwapWindow(window_);
  target_.AfterSwap();
  // A window manager may still be fitting the window to the screen.
  Refit();
  if (sync != 0) {
    int64_t wait = pacer_.Presented(NowMicros());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::microseconds(wait));
  }
  // Keeps the system's events moving into the queue; nothing is taken from it here.
  SDL_PumpEvents();
}

void SdlBackend::TakeEvents(std::vector<InputEvent>& out) {
  if (!video_) return;
  EventWindow at;
  at.window = window_;
  at.id = window_id_;
  at.width = width_;
  at.height = height_;
  at.drawable_w = drawable_w_;
  at.drawable_h = drawable_h_;
  at.box = target_.Box();
  TakeSdlEvents(at, keys_, out);
}

void SdlBackend::SetPointerVisible(bool visible) {
  pointer_visible_ = visible;
  if (video_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlBackend::ClearPicture(int r, int g, int b) {
  if (window_ && !opengl_) picture_.Clear(r, g, b);
}

void SdlBackend::DrawPicture(const TImage& image, int frame, float x, float y, int r, int g,
                             int b) {
  if (window_ && !opengl_) picture_.Draw(image, frame, x, y, r, g, b);
}

uint32_t SdlBackend::Millis() {
  // Milliseconds since the system started.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
}

void SdlBackend::Sleep(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SdlBackend::OpenAudio(AudioSource* source) {
  CloseAudio();
  audio_ = SdlOpenAudio(source);
  // The sound layer's thread that asks ends here; SDL keeps data of its own for each thread that
  // calls it (its error text), which only this lets go.
  SDL_TLSCleanup();
  return audio_;
}

void SdlBackend::CloseAudio() {
  if (audio_) SdlCloseAudio();
  audio_ = false;
}

void SdlBackend::WatchDisplay() {
  SdlCheckX11Connection(window_);
}

std::string SdlBackend::DisplayName() {
  return SdlDisplayName();
}

}  // namespace

void InstallSdlBackend() {
  // The platform's own handlers (signals.cpp) take the exit signals: SDL's would only queue quit
  // requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  InstallBackend(std::make_unique<SdlBackend>());
}
