# libFuzzer target: arbitrary bytes as a sound file, decoded from memory.
add_executable(fuzz_ogg ${CMAKE_CURRENT_LIST_DIR}/ogg_fuzz.cpp)
target_link_libraries(fuzz_ogg PRIVATE platform)
target_link_options(fuzz_ogg PRIVATE -fsanitize=fuzzer)
