// sdl_target.cpp -- the offscreen picture of a display whose window has another size.
#include "platform/sdl/sdl_target.h"

#include <GL/glext.h>
#include <SDL.h>

namespace {

// These are shared by every FrameTarget and stay null until LoadFunctions succeeds. Close calls
// them only when it holds a name, which only a successful load can give.
PFNGLGENFRAMEBUFFERSPROC gen_framebuffers;
PFNGLDELETEFRAMEBUFFERSPROC delete_framebuffers;
PFNGLBINDFRAMEBUFFERPROC bind_framebuffer;
PFNGLFRAMEBUFFERRENDERBUFFERPROC framebuffer_renderbuffer;
PFNGLCHECKFRAMEBUFFERSTATUSPROC check_framebuffer_status;
PFNGLGENRENDERBUFFERSPROC gen_renderbuffers;
PFNGLDELETERENDERBUFFERSPROC delete_renderbuffers;
PFNGLBINDRENDERBUFFERPROC bind_renderbuffer;
PFNGLRENDERBUFFERSTORAGEPROC renderbuffer_storage;
PFNGLBLITFRAMEBUFFERPROC blit_framebuffer;

template <typename F>
bool Load(F& f, const char* name) {
  // This needs the context current, as Open's callers ensure.
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return f != nullptr;
}

}  // namespace

bool FrameTarget::LoadFunctions() {
  // Framebuffer objects are core from OpenGL 3.0 and an extension before it.
  if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) {
    // Without the extension, a GL_VERSION beginning with one digit from 3 to 9 and a dot, such as
    // "4.6 ...", is taken as OpenGL 3.0 or later.
    const GLubyte* version = glGetString(GL_VERSION);
    if (!version || version[0] < '3' || version[0] > '9' || version[1] != '.') return false;
  }
  // This stops at the first name that fails to load and returns false.
  return Load(gen_framebuffers, "glGenFramebuffers") &&
         Load(delete_framebuffers, "glDeleteFramebuffers") &&
         Load(bind_framebuffer, "glBindFramebuffer") &&
         Load(framebuffer_renderbuffer, "glFramebufferRenderbuffer") &&
         Load(check_framebuffer_status, "glCheckFramebufferStatus") &&
         Load(gen_renderbuffers, "glGenRenderbuffers") &&
         Load(delete_renderbuffers, "glDeleteRenderbuffers") &&
         Load(bind_renderbuffer, "glBindRenderbuffer") &&
         Load(renderbuffer_storage, "glRenderbufferStorage") &&
         Load(blit_framebuffer, "glBlitFramebuffer");
}

void FrameTarget::Open(int width, int height, int drawable_w, int drawable_h, bool depth) {
  width_ = width;
  height_ = height;
  drawable_w_ = drawable_w;
  drawable_h_ = drawable_h;
  offscreen_ = false;
  // The box is worked out even at equal sizes, where it covers the whole drawable for Box() and
  // pointer mapping.
  box_ = FitPicture(width, height, drawable_w, drawable_h);
  // At the window's own size the game draws into the default framebuffer and the viewport is left
  // as it is.
  if (drawable_w == width && drawable_h == height) return;

  if (LoadFunctions()) {
    gen_framebuffers(1, &framebuffer_);
    bind_framebuffer(GL_FRAMEBUFFER, framebuffer_);
    gen_renderbuffers(1, &colour_);
    bind_renderbuffer(GL_RENDERBUFFER, colour_);
    renderbuffer_storage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (depth) {
      gen_renderbuffers(1, &depth_);
      bind_renderbuffer(GL_RENDERBUFFER, depth_);
      renderbuffer_storage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
      framebuffer_renderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // Only the renderbuffer is unbound; the framebuffer stays bound so the game's drawing lands in
    // it.
    bind_renderbuffer(GL_RENDERBUFFER, 0);
    offscreen_ = check_framebuffer_status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // An incomplete framebuffer is deleted, and the window framebuffer is bound again by Close
    // before falling back.
    if (!offscreen_) Close();
  }
  if (offscreen_) {
    glViewport(0, 0, width, height);
  } else {
    // Without framebuffer objects the picture is drawn straight into its place on the window;
    // the game's clears then also fill the bars.
    glViewport(box_.x, drawable_h - box_.y - box_.h, box_.w, box_.h);
  }
}

void FrameTarget::Close() {
  // Something was made, so the pointers were loaded.
  if (framebuffer_ || colour_ || depth_) {
    bind_framebuffer(GL_FRAMEBUFFER, 0);
    if (colour_) delete_renderbuffers(1, &colour_);
    if (depth_) delete_renderbuffers(1, &depth_);
    if (framebuffer_) delete_framebuffers(1, &framebuffer_);
  }
  framebuffer_ = colour_ = depth_ = 0;
  offscreen_ = false;
}

void FrameTarget::BeforeSwap() {
  if (!offscreen_) return;
  // Clearing the bars and the blit must not disturb the state the game has set.
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

  bind_framebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  bind_framebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  // The clear covers the whole window, which blacks the bars; the blit then covers the middle.
  glClear(GL_COLOR_BUFFER_BIT);
  // This turns the box's top-based y into GL's bottom-based y. Example: drawable 1080, box y 60
  // and h 960 give 60.
  int bottom = drawable_h_ - box_.y - box_.h;
  blit_framebuffer(0, 0, width_, height_, box_.x, bottom, box_.x + box_.w, bottom + box_.h,
                   GL_COLOR_BUFFER_BIT, GL_LINEAR);

  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

void FrameTarget::AfterSwap() {
  // This must run before the next frame is drawn, or the game would draw straight into the window.
  if (offscreen_) bind_framebuffer(GL_FRAMEBUFFER, framebuffer_);
}
