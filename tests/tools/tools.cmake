# The generated content: the tile sheet and pictures, the level (and a bot that plays it through
# with the game's own ball rules), the sounds. They read the files the build wrote into the game
# folder, so they build only with the content and after it.
if(TARGET content)
  tiltball_test(content_tests
    PREFIX content.
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/sheet_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/level_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/playthrough_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/sounds_test.cpp
      ${CMAKE_CURRENT_LIST_DIR}/leveltext_test.cpp
    LIBS tool_level tool_audio editor mapfile physics test_playframe platform_headless platform PkgConfig::VORBIS)
  target_compile_definitions(content_tests PRIVATE
    TILTBALL_GAME_DIR="${TILTBALL_GAME_DIR}" TILTBALL_DATA_DIR="${CMAKE_SOURCE_DIR}/data")
  add_dependencies(content_tests content)
endif()
