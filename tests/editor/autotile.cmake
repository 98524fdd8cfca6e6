# Autotiling: patterns, the pattern table, floor tile fitting and front-face fitting.
tiltball_test(autotile_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tilepattern_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tilematrix_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/evaluate_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dofronts_test.cpp
  LIBS editor platform)
