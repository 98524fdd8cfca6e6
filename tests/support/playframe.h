// playframe.h -- one frame of play as the game runs it, for tests on the headless backend: the
// camera, the ball's rules, the world drawing (crumble timers, scroll) and the bottom bar,
// drawn into the recording OpenGL stand-in, then presented. The level-end test is left to the
// caller, since the ending ends the process.
#pragma once

void playframe();
