// shell.h -- the game's entry, and its two halves. It keeps the name main in a namespace of its
// own; the platform's application stub calls it once.
#pragma once

namespace tiltball {

// Runs the game: startup, then playloop. Gives 0; a second call gives 0 at once and does
// nothing. Does not return when the level's end shows the ending picture.
int main();

// Start-up, in its order: the intros and the play display, the tile sheet and its textures, the
// quad emitter, the random seed, the grids and the level, the pattern table, the sounds and the
// music. Leaves the pointer hidden. Ends the program on a file it cannot load.
void startup();

// The frame loop: Escape is tested before every frame, the first one included; gives once it
// has found Escape pressed.
void playloop();

}  // namespace tiltball
