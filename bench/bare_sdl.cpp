// bare_sdl.cpp -- the start-up benchmark's yardstick: a bare SDL2 program that opens a
// full-screen 1024 x 768 OpenGL display as the game's play display is made (8-bit colour, a back
// buffer, a 24-bit depth buffer, swap interval 1), presents one cleared frame and ends.
#include <GL/gl.h>
#include <SDL.h>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // As the game makes its display: a hidden window over the screen, switched to full screen in
  // the 1024 x 768 mode, then shown.
  SDL_Window* window = SDL_CreateWindow(
      "bare", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_DisplayMode want{0, 1024, 768, 60, nullptr}, mode{};
  if (!SDL_GetClosestDisplayMode(0, &want, &mode) || SDL_SetWindowDisplayMode(window, &mode) != 0 ||
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0)
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  SDL_ShowWindow(window);
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  SDL_GL_SetSwapInterval(1);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  SDL_Delay(100);  // the frame stays up long enough to be seen
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
