// shell.h -- the game's entry. It keeps the name main in a namespace of its own; the platform's
// application stub calls it once.
#pragma once

namespace tiltball {

// Runs the game: start-up, then the frame loop until Escape. Gives 0; a second call gives 0 at
// once and does nothing. Does not return when the level's end shows the ending picture.
int main();

}  // namespace tiltball
