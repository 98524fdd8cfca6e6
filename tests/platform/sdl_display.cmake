# The SDL2 backend's own rules: key and focus notices, frame pacing, fitting the picture to the
# screen, key codes; the picture display's drawing.
if(TARGET platform_sdl)
  tiltball_test(platform_sdl_display_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_display_test.cpp
    LIBS platform_sdl
    PREFIX sdl.)

  # The picture display's drawing on real OpenGL, in an offscreen EGL context.
  find_library(TILTBALL_EGL_LIBRARY EGL)
  if(TILTBALL_EGL_LIBRARY)
    tiltball_test(platform_sdl_picture_tests
      SOURCES
        ${CMAKE_CURRENT_LIST_DIR}/sdl_picture_test.cpp
        ${CMAKE_SOURCE_DIR}/tests/support/offscreen_gl.cpp
      LIBS platform_sdl OpenGL::GL ${TILTBALL_EGL_LIBRARY}
      PREFIX sdl.)
  endif()
endif()
