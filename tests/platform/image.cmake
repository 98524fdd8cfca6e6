# Pictures (decoding, cells, masking) and the textures made from them.
tiltball_test(platform_image_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/image_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texture_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/support/png_fixture.cpp
  LIBS platform_headless recording_gl PNG::PNG)
