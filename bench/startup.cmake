# The real game's start-up under Xvfb with Mesa's software renderer: how long the play display
# takes from opening to its first game frame, and the game's peak resident memory over a minute
# of play. Run build/bench/startup_bench (it needs Xvfb and xdotool, and the built content).
if(TARGET tiltball)
  add_library(startup_probe SHARED ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
  target_link_libraries(startup_probe PRIVATE PkgConfig::SDL2 ${CMAKE_DL_LIBS})
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/startup_bench CONTENT
"#!/bin/sh
exec bash ${CMAKE_CURRENT_LIST_DIR}/startup.sh $<TARGET_FILE_DIR:tiltball> $<TARGET_FILE:startup_probe> \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
