# Pictures (PNG through libpng) and the OpenGL textures made from them.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/png.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texture.cpp
)
target_link_libraries(platform PUBLIC PNG::PNG)
