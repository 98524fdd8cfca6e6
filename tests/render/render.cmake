# World drawing on the recording OpenGL stand-in: emitter, rectangles, colours, camera, world,
# bar and projection.
tiltball_test(render_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tpoly_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texrect_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/camera_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/world_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bar_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/projection_test.cpp
  LIBS render platform_headless recording_gl)

# Whole frames on real OpenGL: Mesa's software renderer in an offscreen EGL context, no X server.
find_library(TILTBALL_EGL_LIBRARY EGL)
if(TILTBALL_EGL_LIBRARY)
  tiltball_test(render_gl_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/real_gl_test.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/offscreen_gl.cpp
      ${CMAKE_SOURCE_DIR}/tests/support/png_fixture.cpp
      ${CMAKE_SOURCE_DIR}/shell/tiles.cpp
    LIBS render platform_headless PNG::PNG OpenGL::GL ${TILTBALL_EGL_LIBRARY})
endif()
