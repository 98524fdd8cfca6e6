// sdl_backend.cpp -- displays, events, pacing and exit handling on SDL2.
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/backend.h"
#include "platform/display.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_keyfilter.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_pacing.h"
#include "platform/sdl/sdl_picture.h"
#include "platform/sdl/sdl_quiet.h"
#include "platform/sdl/sdl_target.h"

namespace {

// Set by the handler of SIGINT, SIGTERM and SIGHUP; the main thread ends the process at its
// next call into the backend (each frame makes several).
volatile sig_atomic_t pending_signal = 0;

void OnSignal(int sig) {
  if (pending_signal) _exit(128 + sig);
  pending_signal = sig;
  // Should the main thread not come round, SIGALRM's default action ends the process.
  alarm(2);
}

void TakeSignal() {
  if (pending_signal) std::exit(128 + pending_signal);
}

int64_t NowMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// Video drivers that show nothing on a screen; taken only when asked for by name.
bool ShowsNothing(const char* driver) {
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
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

  // Closes everything and gives the screen back; the exit handler's work.
  void Shutdown();

 private:
  bool StartVideo();
  SDL_Window* CreateWindow(const DisplayMode& mode, bool depth);
  void Refit();
  void Translate(const SDL_Event& e, std::vector<InputEvent>& out);
  void PointerAt(int wx, int wy, InputEvent& e);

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

SdlBackend* installed = nullptr;

void ShutdownAtExit() {
  if (installed) installed->Shutdown();
}

SdlBackend::~SdlBackend() {
  Shutdown();
  if (installed == this) installed = nullptr;
}

void SdlBackend::Shutdown() {
  CloseAudio();
  CloseDisplay();
  if (SDL_WasInit(0) != 0) SDL_Quit();
  video_ = false;
}

bool SdlBackend::StartVideo() {
  if (video_) return true;
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  } else {
    QuietStderr quiet;
    for (int i = 0; i < SDL_GetNumVideoDrivers() && !video_; ++i) {
      const char* name = SDL_GetVideoDriver(i);
      if (!name || ShowsNothing(name)) continue;
      SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
      video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
  }
  // Keys are all the game reads: no text input events.
  if (video_) SDL_StopTextInput();
  return video_;
}

SDL_Window* SdlBackend::CreateWindow(const DisplayMode& mode, bool depth) {
  // A full-screen window is made with the screen's own position and size, so that it covers
  // the screen even where no window manager acts on the full-screen request.
  const int screen = 0;
  SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width, mode.height};
  SDL_DisplayMode switched{};
  bool switches = false;
  if (mode.depth != 0) {
    // The screen switches to the mode closest to the display's size and rate when it has one
    // of that size; otherwise (and always on Wayland, which switches no modes) the window
    // covers the desktop and the picture is scaled to fit it.
    SDL_DisplayMode want{0, mode.width, mode.height, mode.hz, nullptr};
    switches = std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") != 0 &&
               SDL_GetClosestDisplayMode(screen, &want, &switched) && switched.w == mode.width &&
               switched.h == mode.height;
    SDL_Rect bounds{};
    SDL_DisplayMode desktop{};
    if (SDL_GetDisplayBounds(screen, &bounds) == 0) {
      place.x = bounds.x;
      place.y = bounds.y;
    }
    if (!switches && SDL_GetDesktopDisplayMode(screen, &desktop) == 0) {
      place.w = desktop.w;
      place.h = desktop.h;
    }
  }

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  SDL_Window* window = nullptr;
  // 24 bits of depth where the screen has them, else 16.
  for (int depth_bits : {24, 16}) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (mode.flags & GRAPHICS_BACKBUFFER) ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? depth_bits : 0);
    window = SDL_CreateWindow("Tiltball", place.x, place.y, place.w, place.h, flags);
    if (window || !depth) break;
  }
  if (!window || mode.depth == 0) return window;

  if (!switches || SDL_SetWindowDisplayMode(window, &switched) != 0 ||
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  return window;
}

bool SdlBackend::OpenDisplay(const DisplayMode& mode) {
  TakeSignal();
  CloseDisplay();
  if (mode.width <= 0 || mode.height <= 0 || !StartVideo()) return false;

  bool depth = (mode.flags & GRAPHICS_DEPTHBUFFER) != 0;
  window_ = CreateWindow(mode, depth);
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
  TakeSignal();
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

void SdlBackend::PointerAt(int wx, int wy, InputEvent& e) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  double px = ww > 0 ? (wx + 0.5) * drawable_w_ / ww : wx;
  double py = wh > 0 ? (wy + 0.5) * drawable_h_ / wh : wy;
  PictureFromDrawable(target_.Box(), width_, height_, px, py, &e.x, &e.y);
}

void SdlBackend::Translate(const SDL_Event& ev, std::vector<InputEvent>& out) {
  InputEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keys_.Key(SdlKeyCode(ev.key.keysym.sym, ev.key.keysym.scancode), ev.type == SDL_KEYDOWN,
                ev.key.repeat != 0, ev.key.timestamp, out);
      return;
    case SDL_MOUSEMOTION:
      keys_.OtherNotice();
      if (!window_ || ev.motion.windowID != window_id_) return;
      e.type = InputEventType::MouseMove;
      PointerAt(ev.motion.x, ev.motion.y, e);
      out.push_back(e);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      keys_.OtherNotice();
      if (!window_ || ev.button.windowID != window_id_) return;
      e.code = SdlButtonCode(ev.button.button);
      if (e.code == 0) return;
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown
                                              : InputEventType::MouseButtonUp;
      PointerAt(ev.button.x, ev.button.y, e);
      out.push_back(e);
      return;
    case SDL_WINDOWEVENT:
      // A closed display's notices are old news.
      if (!window_ || ev.window.windowID != window_id_) return;
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        keys_.FocusGained(ev.window.timestamp, out);
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keys_.FocusLost(out);
      } else {
        // Closing the window is not acted on.
        keys_.OtherNotice();
      }
      return;
    default:
      // Quit requests are not acted on either.
      keys_.OtherNotice();
      return;
  }
}

void SdlBackend::TakeEvents(std::vector<InputEvent>& out) {
  TakeSignal();
  if (!video_) return;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(ev, out);
  // The system restates held keys in the same batch as the focus gain.
  keys_.OtherNotice();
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
  TakeSignal();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  TakeSignal();
}

bool SdlBackend::OpenAudio(AudioSource* source) {
  CloseAudio();
  audio_ = SdlOpenAudio(source);
  return audio_;
}

void SdlBackend::CloseAudio() {
  if (audio_) SdlCloseAudio();
  audio_ = false;
}

}  // namespace

void InstallSdlBackend() {
  // The backend handles the signals itself: SDL's handlers would only queue quit requests.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  auto backend = std::make_unique<SdlBackend>();
  installed = backend.get();
  InstallBackend(std::move(backend));

  static bool handlers = false;
  if (handlers) return;
  handlers = true;
  // Registered after the backend's holder exists, so it runs before that holder goes.
  std::atexit(ShutdownAtExit);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}
