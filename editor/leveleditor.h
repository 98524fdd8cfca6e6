// leveleditor.h -- the level editor's state shared with the drawing.
#pragma once

// The editor's tilt in degrees: -70 at start; only the editor's Down and Up keys change it, and
// only ProjectionMatrix::Set reads it. Never reset.
extern float world_pitch;
