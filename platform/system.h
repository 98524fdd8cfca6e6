// system.h -- time, chance and trace output.
#pragma once

#include <string>

// Milliseconds of uptime, as a 32-bit Int (from the backend's clock).
int MilliSecs();

// Sleeps ms milliseconds; takes no input events.
void Delay(int ms);

// Seeds the generator that Rand draws from.
void SeedRnd(int seed);

// A random Int from lo to hi, both included (the bounds may come in either order).
int Rand(int lo, int hi);

// Sine of an angle given in degrees.
double Sin(double degrees);

// Writes text and CR LF to standard output in one write of its own, past stdio, so that nothing
// of it waits in a buffer. Never waits on the output and never ends the game: a line that a full
// pipe or a stopped terminal cannot take at once, or whose write fails (the pipe or terminal
// closed), is dropped.
void Print(const std::string& text);
