# The game's entry and its picture screens on the headless backend. The game folder fixture
# (pictures, tile sheet, sounds, level) serves these tests and the scenario tests.
add_library(game_folder STATIC
  ${CMAKE_SOURCE_DIR}/tests/scenario/game_folder.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/png_fixture.cpp)
target_include_directories(game_folder PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_folder PUBLIC test_support ogg_fixture PNG::PNG)

if(TARGET shell AND TARGET recording_gl)
  tiltball_test(shell_screens_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
    LIBS shell platform_headless recording_gl game_folder
    PREFIX shell.)
endif()
