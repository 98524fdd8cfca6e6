# The SDL2 backend's own rules: key and focus notices, frame pacing, fitting the picture to the
# screen, key codes.
if(TARGET platform_sdl)
  tiltball_test(platform_sdl_display_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_display_test.cpp
    LIBS platform_sdl
    PREFIX sdl.)
endif()
