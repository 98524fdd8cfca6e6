# The ball's rules: unit tests of each frame step, and whole frames of play on small levels.
tiltball_test(physics_tests
  PREFIX physics.
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ballrig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/floorbounce_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/orbs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/substeps_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/updateball_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play_test.cpp
  LIBS physics test_playframe platform_headless)
