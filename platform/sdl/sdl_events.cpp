// sdl_events.cpp -- SDL's events translated into input events.
#include "platform/sdl/sdl_events.h"

#include "platform/sdl/sdl_keys.h"

namespace {

// The picture pixel under window point (wx, wy).
void PointerAt(const EventWindow& at, int wx, int wy, InputEvent& e) {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(at.window, &ww, &wh);
  double px = ww > 0 ? (wx + 0.5) * at.drawable_w / ww : wx;
  double py = wh > 0 ? (wy + 0.5) * at.drawable_h / wh : wy;
  PictureFromDrawable(at.box, at.width, at.height, px, py, &e.x, &e.y);
}

void Translate(const SDL_Event& ev, const EventWindow& at, KeyFilter& keys,
               std::vector<InputEvent>& out) {
  InputEvent e;
  switch (ev.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      keys.Key(SdlKeyCode(ev.key.keysym.sym, ev.key.keysym.scancode), ev.type == SDL_KEYDOWN,
               ev.key.repeat != 0, ev.key.timestamp, out);
      return;
    case SDL_MOUSEMOTION:
      keys.OtherNotice();
      if (!at.window || ev.motion.windowID != at.id) return;
      e.type = InputEventType::MouseMove;
      PointerAt(at, ev.motion.x, ev.motion.y, e);
      out.push_back(e);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      keys.OtherNotice();
      if (!at.window || ev.button.windowID != at.id) return;
      e.code = SdlButtonCode(ev.button.button);
      if (e.code == 0) return;
      e.type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEventType::MouseButtonDown
                                              : InputEventType::MouseButtonUp;
      PointerAt(at, ev.button.x, ev.button.y, e);
      out.push_back(e);
      return;
    case SDL_WINDOWEVENT:
      // A closed display's notices are old news.
      if (!at.window || ev.window.windowID != at.id) return;
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        keys.FocusGained(ev.window.timestamp, out);
      } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        keys.FocusLost(out);
      } else {
        // Closing the window is not acted on.
        keys.OtherNotice();
      }
      return;
    default:
      // Quit requests are not acted on either.
      keys.OtherNotice();
      return;
  }
}

}  // namespace

void TakeSdlEvents(const EventWindow& at, KeyFilter& keys, std::vector<InputEvent>& out) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) Translate(ev, at, keys, out);
  // The system restates held keys in the same batch as the focus gain.
  keys.OtherNotice();
}
