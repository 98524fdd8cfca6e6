# The tile sheet and its textures, through the recording OpenGL stand-in.
tiltball_test(shell_tiles_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tiles_test.cpp
    ${CMAKE_SOURCE_DIR}/shell/tiles.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/png_fixture.cpp
  LIBS shell_grids platform_headless recording_gl PNG::PNG)
