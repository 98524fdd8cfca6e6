# Sounds: the mixer pulled offline, Ogg Vorbis decoding, the sound output's start and fallback,
# and the real output path through SDL's disk audio driver.
add_library(ogg_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/ogg_fixture.cpp)
target_include_directories(ogg_fixture PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ogg_fixture PUBLIC PkgConfig::VORBISENC PkgConfig::VORBIS)

tiltball_test(platform_sound_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/mixer_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/decode_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_output_test.cpp
  LIBS platform_headless ogg_fixture
  PREFIX sound.)

if(TARGET platform_sdl)
  tiltball_test(platform_sdl_audio_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_audio_test.cpp
    LIBS platform_sdl ogg_fixture
    PREFIX sound.)
endif()
