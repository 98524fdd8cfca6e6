// offscreen_gl.cpp -- an offscreen EGL context on Mesa.
#include "tests/support/offscreen_gl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The code is printed as at least four hex digits after "0x", zero-padded.
std::string Hex(EGLint code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", unsigned(code));
  return text;
}

}  // namespace

bool OffscreenGL::Open(int width, int height) {
  // Mesa's software renderer, without a display server: the same pixels on every machine.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  // The surfaceless display comes through an extension entry point, fetched at run time; when it
  // is absent the display stays EGL_NO_DISPLAY and Open fails.
  auto get_platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay display = EGL_NO_DISPLAY;
  if (get_platform_display)
    display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error_ = "no surfaceless EGL display";
    return false;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    error_ = "eglInitialize failed " + Hex(eglGetError());
    return false;
  }
  // Kept as soon as initialisation succeeds, so the destructor terminates the display even when a
  // later step fails.
  display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = "no desktop OpenGL through EGL";
    return false;
  }
  // Asks for a pbuffer surface that desktop OpenGL can render to, with 8-bit red, green, blue and
  // alpha and a 24-bit depth buffer.
  const EGLint config_attribs[] = {EGL_SURFACE_TYPE,
                                   EGL_PBUFFER_BIT,
                                   EGL_RENDERABLE_TYPE,
                                   EGL_OPENGL_BIT,
                                   EGL_RED_SIZE,
                                   8,
                                   EGL_GREEN_SIZE,
                                   8,
                                   EGL_BLUE_SIZE,
                                   8,
                                   EGL_ALPHA_SIZE,
                                   8,
                                   EGL_DEPTH_SIZE,
                                   24,
                                   EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // Only the first matching config is taken.
  if (!eglChooseConfig(display, config_attribs, &config, 1, &count) || count < 1) {
    error_ = "no RGBA pbuffer config with depth";
    return false;
  }
  const EGLint surface_attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  // Stored before the check; the destructor skips a surface or context that is still null.
  surface_ = eglCreatePbufferSurface(display, config, surface_attribs);
  if (surface_ == EGL_NO_SURFACE) {
    error_ = "eglCreatePbufferSurface failed " + Hex(eglGetError());
    return false;
  }
  context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
  if (context_ == EGL_NO_CONTEXT) {
    error_ = "eglCreateContext failed " + Hex(eglGetError());
    return false;
  }
  if (!eglMakeCurrent(display, surface_, surface_, context_)) {
    error_ = "eglMakeCurrent failed " + Hex(eglGetError());
    return false;
  }
  // The size is kept only on success; Pixel uses height_ to turn rows counted from the top into
  // OpenGL's rows counted from the bottom.
  width_ = width;
  height_ = height;
  return true;
}

// Nothing to undo if eglInitialize never succeeded; otherwise the context is unbound before the
// context and surface are destroyed.
OffscreenGL::~OffscreenGL() {
  if (!display_) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display_, context_);
  if (surface_) eglDestroySurface(display_, surface_);
  eglTerminate(display_);
}

uint32_t OffscreenGL::Pixel(int x, int y) {
  glFinish();
  GLubyte p[4] = {0, 0, 0, 0};
  // Byte alignment keeps the single RGBA pixel packed into the four-byte array.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row y from the top is OpenGL row height_ - 1 - y: with a height of 768, row 0 is read from row
  // 767.
  glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  // Red goes in the top byte and alpha in the low one.
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void OffscreenGL::Present() {
  // The buffers are swapped first, then glFinish waits for the drawing to complete.
  eglSwapBuffers(display_, surface_);
  glFinish();
}
