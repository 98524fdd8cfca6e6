# The platform core: byte buffers, input rules, time and chance, program exit.
tiltball_test(platform_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/bank_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/input_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_test.cpp
  LIBS platform_headless)
