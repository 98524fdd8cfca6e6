# content.cmake -- the build-time tools that make the game's content from data/ and write it into
# the game folder: the tile sheet and pictures, the sound effects, the music and the level. Each
# output is remade only when its tool or its sources change.
if(NOT TILTBALL_CONTENT OR TILTBALL_FUZZ)
  return()
endif()

find_file(TILTBALL_FONT_BOLD DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)
find_file(TILTBALL_FONT_REGULAR DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH)

set(tools_dir ${CMAKE_CURRENT_LIST_DIR})
set(data_dir ${CMAKE_SOURCE_DIR}/data)

# The level text and its Auto painting, shared by the level tool and the pictures' scenes.
add_library(tool_level STATIC ${tools_dir}/level/leveltext.cpp)
target_link_libraries(tool_level PUBLIC editor shell_grids)
target_include_directories(tool_level PUBLIC ${CMAKE_SOURCE_DIR})

add_library(tool_art STATIC
  ${tools_dir}/art/ground.cpp
  ${tools_dir}/art/image.cpp
  ${tools_dir}/art/noise.cpp
  ${tools_dir}/art/paint.cpp
  ${tools_dir}/art/palette.cpp
  ${tools_dir}/art/pictures.cpp
  ${tools_dir}/art/scene.cpp
  ${tools_dir}/art/sheet.cpp
  ${tools_dir}/art/sprites.cpp
  ${tools_dir}/art/text.cpp
)
target_link_libraries(tool_art PUBLIC tool_level editor PNG::PNG Freetype::Freetype)

add_library(tool_audio STATIC
  ${tools_dir}/audio/effects.cpp
  ${tools_dir}/audio/oggwrite.cpp
  ${tools_dir}/audio/tone.cpp
  ${tools_dir}/audio/tune.cpp
)
target_link_libraries(tool_audio PUBLIC PkgConfig::VORBISENC PkgConfig::VORBIS)
target_include_directories(tool_audio PUBLIC ${CMAKE_SOURCE_DIR})

add_executable(makeart ${tools_dir}/art/makeart.cpp)
target_link_libraries(makeart PRIVATE tool_art)
add_executable(makesfx ${tools_dir}/audio/makesfx.cpp)
target_link_libraries(makesfx PRIVATE tool_audio)
add_executable(makemusic ${tools_dir}/audio/makemusic.cpp)
target_link_libraries(makemusic PRIVATE tool_audio)
add_executable(makelevel ${tools_dir}/level/makelevel.cpp)
target_link_libraries(makelevel PRIVATE tool_level mapfile)

# The tools run at build time: optimise them whatever the build type.
foreach(target tool_level tool_art tool_audio makeart makesfx makemusic makelevel)
  target_compile_options(${target} PRIVATE -O2)
endforeach()

set(game ${TILTBALL_GAME_DIR})
set(art_outputs
  ${game}/graphics/tileset2.png
  ${game}/Graphics/intro.png
  ${game}/Graphics/intro2.png
  ${game}/Graphics/ending.png)
add_custom_command(OUTPUT ${art_outputs}
  COMMAND makeart ${data_dir}/palette.txt ${data_dir}/scenes.txt ${TILTBALL_FONT_BOLD}
          ${TILTBALL_FONT_REGULAR} ${game}
  DEPENDS makeart ${data_dir}/palette.txt ${data_dir}/scenes.txt ${TILTBALL_FONT_BOLD}
          ${TILTBALL_FONT_REGULAR}
  COMMENT "Drawing the tile sheet and the pictures" VERBATIM)

set(sfx_outputs)
foreach(n RANGE 1 8)
  list(APPEND sfx_outputs ${game}/SFX/fx${n}.ogg)
endforeach()
add_custom_command(OUTPUT ${sfx_outputs}
  COMMAND makesfx ${data_dir}/effects.txt ${game}
  DEPENDS makesfx ${data_dir}/effects.txt
  COMMENT "Synthesising the sound effects" VERBATIM)

add_custom_command(OUTPUT ${game}/SFX/music.ogg
  COMMAND makemusic ${data_dir}/tune.txt ${data_dir}/instruments.txt ${game}
  DEPENDS makemusic ${data_dir}/tune.txt ${data_dir}/instruments.txt
  COMMENT "Synthesising the music" VERBATIM)

add_custom_command(OUTPUT ${game}/maps/1/map1.map
  COMMAND makelevel ${data_dir}/level1.txt ${game}
  DEPENDS makelevel ${data_dir}/level1.txt
  COMMENT "Painting the level" VERBATIM)

add_custom_target(content ALL DEPENDS ${art_outputs} ${sfx_outputs} ${game}/SFX/music.ogg
  ${game}/maps/1/map1.map)
