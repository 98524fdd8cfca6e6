# The whole game from start-up through its frame loop, on the headless backend and the
# recording OpenGL.
if(TARGET shell AND TARGET recording_gl AND TARGET game_folder)
  tiltball_test(scenario_loop_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/loop_test.cpp
    LIBS shell platform_headless recording_gl game_folder
    PREFIX scenario.)
endif()
