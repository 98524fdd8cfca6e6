// frame.h -- one game frame, its steps written once: the game's loop runs it, and so do the
// scenario tests, the real-GL test and the draw benchmark.
#pragma once

// Whether a frame ends with the level-end test. Tests that play past the level's end skip it,
// since the ending ends the process.
enum class LevelEnd { Test, Skip };

// One game frame, in order: the camera and its state (taking the scroll before this frame's),
// the ball's rules, the world with its crumble timers and scroll, the bottom bar, the level-end
// test (past the level's end it shows the ending and never returns), and the frame presented at
// the vertical blank.
void gameframe(LevelEnd levelend = LevelEnd::Test);
