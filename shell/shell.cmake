# The game's entry and start-up steps: every source of shell/ but the grids.
file(GLOB shell_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(REMOVE_ITEM shell_sources ${CMAKE_CURRENT_LIST_DIR}/grids.cpp)
if(shell_sources)
  add_library(shell STATIC ${shell_sources})
  target_link_libraries(shell PUBLIC physics render editor mapfile shell_grids platform)
endif()
