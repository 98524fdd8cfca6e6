// input.h -- keyboard and mouse queries. Every query first takes the backend's pending events.
#pragma once

#include "platform/backend.h"  // the key codes (KEYESCAPE, ...) and their range, KEYCOUNT

// Presses of key since it was last asked (or since input state was last cleared); resets the
// count. Auto-repeat does not count. A key held since before the state was cleared counts as up
// until it is released and pressed again.
int KeyHit(int key);

// 1 while key is held, else 0.
int KeyDown(int key);

// Pointer position in display pixels from the top-left corner.
int MouseX();
int MouseY();

// 1 while button (1 left, 2 right, 3 middle) is held, else 0.
int MouseDown(int button);

// Platform-internal: takes all pending events into the input state.
void PollInput();

// Platform-internal: takes the pending events without counting them, then clears all key and
// button state (on every display open and close). The pointer keeps its position, as the last
// move among those events left it.
void ResetInput();
