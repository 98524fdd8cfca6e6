// playframe.h -- one frame of play as the game runs it, for tests on the headless backend: the
// game's own frame without its level-end test (the ending ends the process), drawn into the
// recording OpenGL stand-in, whose calls are then let go.
#pragma once

void playframe();
