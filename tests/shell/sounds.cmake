# The game's sounds at start-up: the eight effects, the two channels and the looping music.
tiltball_test(shell_sounds_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sounds_test.cpp
    ${CMAKE_SOURCE_DIR}/shell/sounds.cpp
  LIBS shell_grids platform_headless ogg_fixture
  PREFIX sound.)
