# libFuzzer target: arbitrary bytes as a map file.
add_executable(fuzz_mapfile ${CMAKE_CURRENT_LIST_DIR}/mapfile_fuzz.cpp)
target_link_libraries(fuzz_mapfile PRIVATE mapfile shell_grids platform)
target_link_options(fuzz_mapfile PRIVATE -fsanitize=fuzzer)
