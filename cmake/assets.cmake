# Makes the game's images and sounds into OSKAMIR_RESOURCE_DIR at build time:
# every assets/art/NAME.svg becomes NAME.png (its own size) and NAME@2x.png (twice
# that), and the synthesiser in assets/sound writes every NAME.wav. Nothing made
# here is committed.

find_program(RSVG_CONVERT rsvg-convert)
if(NOT RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install librsvg2-bin (scripts/install-deps does)")
endif()

set(asset_work_dir "${CMAKE_BINARY_DIR}/assets")
file(MAKE_DIRECTORY "${OSKAMIR_RESOURCE_DIR}" "${asset_work_dir}")

# The check runs again whenever a source of the game or of the art changes, so a new
# image name in the code without its SVG stops the build.
file(GLOB art_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/art/*.svg")
file(GLOB_RECURSE asset_code_files CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
set(art_check_stamp "${asset_work_dir}/art-check.stamp")
add_custom_command(
  OUTPUT "${art_check_stamp}"
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
          "-DLIST_FILE=${asset_work_dir}/images.txt" "-DSTAMP=${art_check_stamp}"
          -P "${CMAKE_SOURCE_DIR}/tools/assets/checkassets.cmake"
  DEPENDS "${CMAKE_SOURCE_DIR}/tools/assets/checkassets.cmake"
          "${CMAKE_SOURCE_DIR}/assets/art/manifest.txt"
          ${art_sources} ${asset_code_files}
  COMMENT "Checking the image sources against the game's code"
  VERBATIM)
add_custom_target(oskamir_art_check DEPENDS "${art_check_stamp}")

set(rendered_images "")
foreach(svg IN LISTS art_sources)
  get_filename_component(name "${svg}" NAME_WE)
  set(png "${OSKAMIR_RESOURCE_DIR}/${name}.png")
  set(png2x "${OSKAMIR_RESOURCE_DIR}/${name}@2x.png")
  add_custom_command(
    OUTPUT "${png}" "${png2x}"
    COMMAND "${RSVG_CONVERT}" --format=png --zoom=1 --output "${png}" "${svg}"
    COMMAND "${RSVG_CONVERT}" --format=png --zoom=2 --output "${png2x}" "${svg}"
    DEPENDS "${svg}"
    COMMENT "Rendering ${name}.png"
    VERBATIM)
  list(APPEND rendered_images "${png}" "${png2x}")
endforeach()

# The synthesiser is a host tool: it runs during the build, never ships.
add_executable(oskamir-synth "${CMAKE_SOURCE_DIR}/assets/sound/synth.cpp")
set(sound_names tapsound blastoff ghostpoof monsterpoof impact wee newround youwin youlose theme)
set(synthesised_sounds "")
foreach(name IN LISTS sound_names)
  list(APPEND synthesised_sounds "${OSKAMIR_RESOURCE_DIR}/${name}.wav")
endforeach()
add_custom_command(
  OUTPUT ${synthesised_sounds}
  COMMAND oskamir-synth "${OSKAMIR_RESOURCE_DIR}" ${sound_names}
  DEPENDS oskamir-synth
  COMMENT "Synthesising the sounds"
  VERBATIM)

add_custom_target(oskamir_assets ALL DEPENDS ${rendered_images} ${synthesised_sounds})
add_dependencies(oskamir_assets oskamir_art_check)

# Installed beside the executable's share folder, where the game looks for them.
install(DIRECTORY "${OSKAMIR_RESOURCE_DIR}/" DESTINATION share/oskamir/res)
