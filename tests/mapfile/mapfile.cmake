# The map file reader and writer.
tiltball_test(mapfile_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/mapfile_test.cpp LIBS mapfile platform)
