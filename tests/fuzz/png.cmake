# libFuzzer target: arbitrary bytes as a PNG picture.
add_executable(fuzz_png ${CMAKE_CURRENT_LIST_DIR}/png_fuzz.cpp)
target_link_libraries(fuzz_png PRIVATE platform PNG::PNG)
target_link_options(fuzz_png PRIVATE -fsanitize=fuzzer)
