// sounds.h -- the sound effects, the two channels and the looping music, made once at start-up.
#pragma once

// Starts loading "SFX/fx1.ogg" to "SFX/fx8.ogg" and "SFX/music.ogg" side by side in the
// background, so that they are ready by the time loadsounds takes them; returns at once. What
// comes of each file shows only in loadsounds.
void startsounds();

// Takes the loads startsounds began (beginning them now if it did not): "SFX/fx1.ogg" to
// "SFX/fx8.ogg" into fx[0] to fx[7], allocates ballc (volume 0.15) and
// bonusc (volume 0.3), hides the mouse pointer and starts "SFX/music.ogg" looping on a channel
// of its own at full volume, which the game does not keep. A file that is missing or cannot be
// decoded ends the program with a line naming the file and the problem.
void loadsounds();
