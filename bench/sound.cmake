# Loading the sound files against oggdec, and the mixer's cost per second of output.
add_executable(sound_bench ${CMAKE_CURRENT_LIST_DIR}/sound_bench.cpp)
target_link_libraries(sound_bench PRIVATE platform_headless ogg_fixture test_support)
target_compile_definitions(sound_bench PRIVATE TILTBALL_GAME_DIR="${TILTBALL_GAME_DIR}")
