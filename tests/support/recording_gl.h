// recording_gl.h -- a stand-in for the OpenGL entry points the game uses, linked by drawing tests
// in place of libGL. Every call is recorded with its name and arguments, in order; a little state
// (texture names, the 2-D binding, the unpack row length, enabled capabilities and their
// glPushAttrib stack) is kept so that queries answer as OpenGL would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GLCall {
  std::string name;             // "glBindTexture", ...
  std::vector<double> args;     // every argument as a number; glColor4ubv's four bytes
  std::vector<uint8_t> texels;  // glTexImage2D: the uploaded RGBA bytes; glBitmap: its rows
};

namespace recgl {

// The calls since the last Reset.
const std::vector<GLCall>& Calls();
// Forgets the calls and puts the state back as a fresh context has it.
void Reset();
// Forgets the calls only.
void ClearCalls();
// The calls' names, in order.
std::vector<std::string> Names();
// The calls named name, in order.
std::vector<GLCall> Named(const std::string& name);

// The state the stand-in keeps.
bool Enabled(unsigned cap);
unsigned BoundTexture2D();

}  // namespace recgl
