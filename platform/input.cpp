// input.cpp -- the rules of keyboard and mouse input, above the backend seam.
#include "platform/input.h"

#include <vector>

#include "platform/backend.h"
#include "platform/signals.h"

namespace {

constexpr int BUTTONCOUNT = 4;  // 1 left, 2 right, 3 middle

struct InputState {
  bool key_down[KEYCOUNT] = {};
  int key_hits[KEYCOUNT] = {};
  bool button_down[BUTTONCOUNT] = {};
};

InputState input;
int mouse_x = 0;
int mouse_y = 0;
std::vector<InputEvent> pending;

bool IsKey(int code) {
  return code >= 0 && code < KEYCOUNT;
}
bool IsButton(int code) {
  return code >= 1 && code < BUTTONCOUNT;
}

void Apply(const InputEvent& e) {
  switch (e.type) {
    case InputEventType::KeyDown:
      // Auto-repeat sets nothing, so a key held since the last clear stays up.
      if (IsKey(e.code) && !e.repeat && !input.key_down[e.code]) {
        input.key_down[e.code] = true;
        input.key_hits[e.code]++;
      }
      break;
    case InputEventType::KeyUp:
      if (IsKey(e.code)) input.key_down[e.code] = false;
      break;
    case InputEventType::MouseMove:
      mouse_x = e.x;
      mouse_y = e.y;
      break;
    case InputEventType::MouseButtonDown:
      if (IsButton(e.code)) input.button_down[e.code] = true;
      mouse_x = e.x;
      mouse_y = e.y;
      break;
    case InputEventType::MouseButtonUp:
      if (IsButton(e.code)) input.button_down[e.code] = false;
      mouse_x = e.x;
      mouse_y = e.y;
      break;
    case InputEventType::FocusLost:
    case InputEventType::FocusGained:
      input = InputState();
      break;
  }
}

}  // namespace

void PollInput() {
  ExitIfSignalled();
  pending.clear();
  CurrentBackend().TakeEvents(pending);
  for (const InputEvent& e : pending) Apply(e);
}

void ResetInput() {
  pending.clear();
  CurrentBackend().TakeEvents(pending);
  // The pointer's position is kept: it is where the pointer is, not a state to count.
  for (const InputEvent& e : pending) {
    if (e.type == InputEventType::MouseMove) {
      mouse_x = e.x;
      mouse_y = e.y;
    }
  }
  input = InputState();
}

int KeyHit(int key) {
  PollInput();
  if (!IsKey(key)) return 0;
  int hits = input.key_hits[key];
  input.key_hits[key] = 0;
  return hits;
}

int KeyDown(int key) {
  PollInput();
  return IsKey(key) && input.key_down[key] ? 1 : 0;
}

int MouseX() {
  PollInput();
  return mouse_x;
}

int MouseY() {
  PollInput();
  return mouse_y;
}

int MouseDown(int button) {
  PollInput();
  return IsButton(button) && input.button_down[button] ? 1 : 0;
}
