# The SDL2 backend: display, input events, pacing and audio output. Its sdl_main.cpp is the C
# entry of the game executable.
file(GLOB sdl_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM sdl_sources ${CMAKE_CURRENT_LIST_DIR}/sdl_main.cpp)
if(sdl_sources)
  add_library(platform_sdl STATIC ${sdl_sources})
  target_link_libraries(platform_sdl PUBLIC platform PkgConfig::SDL2 OpenGL::GL)
endif()
