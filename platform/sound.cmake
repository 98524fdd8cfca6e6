# Sounds and channels, Ogg Vorbis decoding and the software mixer.
target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vorbis.cpp
)
target_link_libraries(platform PUBLIC PkgConfig::VORBIS)
