# The level grids and their accessors.
tiltball_test(grids_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/grids_test.cpp LIBS shell_grids platform)
