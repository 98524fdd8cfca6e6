# The cost of drawing a frame on Mesa's software renderer, beside a plain replay of the same quads,
# and of making the tile textures. The wrapped entry points let it capture one frame's quads.
find_library(TILTBALL_BENCH_EGL_LIBRARY EGL)
if(TILTBALL_BENCH_EGL_LIBRARY AND TARGET render)
  add_executable(draw_bench
    ${CMAKE_CURRENT_LIST_DIR}/draw_bench.cpp
    ${CMAKE_SOURCE_DIR}/shell/tiles.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/offscreen_gl.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/png_fixture.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/tempdir.cpp)
  target_link_libraries(draw_bench PRIVATE render platform_headless PNG::PNG OpenGL::GL
    ${TILTBALL_BENCH_EGL_LIBRARY})
  target_link_options(draw_bench PRIVATE
    -Wl,--wrap=glBindTexture,--wrap=glBegin,--wrap=glTexCoord2f,--wrap=glVertex3f)
endif()
