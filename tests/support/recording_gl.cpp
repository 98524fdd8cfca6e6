// recording_gl.cpp -- the recording OpenGL stand-in.
#define GL_GLEXT_PROTOTYPES 1  // glWindowPos2i
#include "tests/support/recording_gl.h"

#include <GL/gl.h>

#include <initializer_list>
#include <set>
#include <utility>

namespace {

// next_name starts at 1, so generated texture names are never 0. A row_length of 0 means rows are
// as wide as the upload.
struct State {
  std::vector<GLCall> calls;
  std::set<unsigned> enabled;
  GLuint next_name = 1;
  GLuint bound = 0;
  GLint row_length = 0;
  // glPushAttrib's masks, with the capabilities enabled at the time.
  std::vector<std::pair<GLbitfield, std::set<unsigned>>> attrib_stack;
};

State& S() {
  static State state;
  return state;
}

// Each call is appended with empty texels. glBitmap and glTexImage2D then fill in the texels of
// this last record.
void Record(const char* name, std::initializer_list<double> args) {
  S().calls.push_back(GLCall{name, args, {}});
}

}  // namespace

namespace recgl {

const std::vector<GLCall>& Calls() {
  return S().calls;
}

// Replacing the whole State also resets the texture name counter, the binding and the attrib
// stack.
void Reset() {
  S() = State{};
}

// Enabled capabilities, the binding, names and the attrib stack stay as they are.
void ClearCalls() {
  S().calls.clear();
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const GLCall& c : S().calls) names.push_back(c.name);
  return names;
}

// The matching calls are copies, so later recording does not change them.
std::vector<GLCall> Named(const std::string& name) {
  std::vector<GLCall> out;
  for (const GLCall& c : S().calls)
    if (c.name == name) out.push_back(c);
  return out;
}

bool Enabled(unsigned cap) {
  return S().enabled.count(cap) != 0;
}

unsigned BoundTexture2D() {
  return S().bound;
}

}  // namespace recgl

extern "C" {

void glEnable(GLenum cap) {
  Record("glEnable", {double(cap)});
  // The set keeps one entry per capability however often it is enabled. Disabling one that is not
  // enabled changes nothing.
  S().enabled.insert(cap);
}
void glDisable(GLenum cap) {
  Record("glDisable", {double(cap)});
  S().enabled.erase(cap);
}
void glBindTexture(GLenum target, GLuint texture) {
  Record("glBindTexture", {double(target), double(texture)});
  // Only the 2-D binding is tracked; binds to other targets are just recorded.
  if (target == GL_TEXTURE_2D) S().bound = texture;
}
void glTexParameteri(GLenum target, GLenum pname, GLint param) {
  Record("glTexParameteri", {double(target), double(pname), double(param)});
}
void glShadeModel(GLenum mode) {
  Record("glShadeModel", {double(mode)});
}
void glBegin(GLenum mode) {
  Record("glBegin", {double(mode)});
}
void glEnd(void) {
  Record("glEnd", {});
}
void glColor4ubv(const GLubyte* v) {
  Record("glColor4ubv", {double(v[0]), double(v[1]), double(v[2]), double(v[3])});
}
void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz) {
  Record("glNormal3f", {nx, ny, nz});
}
void glTexCoord2f(GLfloat s, GLfloat t) {
  Record("glTexCoord2f", {s, t});
}
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
  Record("glVertex3f", {x, y, z});
}
void glClear(GLbitfield mask) {
  Record("glClear", {double(mask)});
}
void glClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
  Record("glClearColor", {r, g, b, a});
}
void glClearDepth(GLclampd depth) {
  Record("glClearDepth", {depth});
}
void glMatrixMode(GLenum mode) {
  Record("glMatrixMode", {double(mode)});
}
void glLoadIdentity(void) {
  Record("glLoadIdentity", {});
}
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
  Record("glOrtho", {l, r, b, t, n, f});
}
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  Record("glRotatef", {angle, x, y, z});
}
void glBlendFunc(GLenum sfactor, GLenum dfactor) {
  Record("glBlendFunc", {double(sfactor), double(dfactor)});
}
void glDepthFunc(GLenum func) {
  Record("glDepthFunc", {double(func)});
}
void glGenTextures(GLsizei n, GLuint* textures) {
  Record("glGenTextures", {double(n)});
  // Names count up and are not reused until Reset; an n of 0 or less hands out none.
  for (GLsizei i = 0; i < n; i++) textures[i] = S().next_name++;
}
void glPixelStorei(GLenum pname, GLint param) {
  Record("glPixelStorei", {double(pname), double(param)});
  // Only the unpack row length is kept, for glTexImage2D and glGetIntegerv.
  if (pname == GL_UNPACK_ROW_LENGTH) S().row_length = param;
}
void glGetIntegerv(GLenum pname, GLint* params) {
  Record("glGetIntegerv", {double(pname)});
  // Any query other than these two answers 0.
  if (pname == GL_TEXTURE_BINDING_2D)
    *params = GLint(S().bound);
  else if (pname == GL_UNPACK_ROW_LENGTH)
    *params = S().row_length;
  else
    *params = 0;
}
void glFrontFace(GLenum mode) {
  Record("glFrontFace", {double(mode)});
}
void glPushAttrib(GLbitfield mask) {
  Record("glPushAttrib", {double(mask)});
  // The enabled set is saved with the mask so that glPopAttrib can bring it back.
  S().attrib_stack.push_back({mask, S().enabled});
}
void glPopAttrib(void) {
  Record("glPopAttrib", {});
  if (S().attrib_stack.empty()) return;
  // Only a mask with GL_ENABLE_BIT restores the capabilities. A pop with an empty stack is
  // recorded and does nothing else.
  if (S().attrib_stack.back().first & GL_ENABLE_BIT) S().enabled = S().attrib_stack.back().second;
  S().attrib_stack.pop_back();
}
void glPushClientAttrib(GLbitfield mask) {
  Record("glPushClientAttrib", {double(mask)});
}
void glPopClientAttrib(void) {
  Record("glPopClientAttrib", {});
}
void glWindowPos2i(GLint x, GLint y) {
  Record("glWindowPos2i", {double(x), double(y)});
}
// The bitmap's rows are kept in texels, packed as with an unpack alignment of 1.
void glBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
              GLfloat ymove, const GLubyte* bitmap) {
  Record("glBitmap",
         {double(width), double(height), xorig, yorig, xmove, ymove, bitmap ? 1.0 : 0.0});
  if (!bitmap || width <= 0 || height <= 0) return;
  // Each row takes ceil(width / 8) bytes; width 10 and height 3 keep 2 * 3 = 6 bytes.
  S().calls.back().texels.assign(bitmap, bitmap + size_t(height) * size_t((width + 7) / 8));
}
void glTexImage2D(GLenum target, GLint level, GLint internal, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const void* pixels) {
  Record("glTexImage2D", {double(target), double(level), double(internal), double(width),
                          double(height), double(border), double(format), double(type)});
  // Texels are kept only for RGBA unsigned-byte uploads; any other upload is only recorded.
  if (!pixels || format != GL_RGBA || type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0) return;
  // The stride follows the row length when one is set. With row_length 16 and width 4, rows are 64
  // bytes apart and 16 bytes of each are kept, so the texels end up packed at width * 4 a row.
  const size_t row = size_t(S().row_length > 0 ? S().row_length : width) * 4;
  const auto* bytes = static_cast<const uint8_t*>(pixels);
  std::vector<uint8_t>& texels = S().calls.back().texels;
  for (GLsizei y = 0; y < height; y++)
    texels.insert(texels.end(), bytes + y * row, bytes + y * row + size_t(width) * 4);
}

}  // extern "C"
