# The desktop entry and the application icon in the hicolor theme, rendered from the
# waiting ghost's SVG at the usual sizes; `cmake --install` puts them where menus look.
find_program(RSVG_CONVERT rsvg-convert)
set(icon_source "${CMAKE_SOURCE_DIR}/assets/art/ghost1-waiting.svg")
if(RSVG_CONVERT AND EXISTS "${icon_source}")
  set(icon_files "")
  foreach(size 48 64 128 256)
    set(icon "${CMAKE_BINARY_DIR}/icons/${size}x${size}/oskamir.png")
    add_custom_command(
      OUTPUT "${icon}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
      COMMAND "${RSVG_CONVERT}" --format=png --width=${size} --height=${size} --keep-aspect-ratio
              --output "${icon}" "${icon_source}"
      DEPENDS "${icon_source}"
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    list(APPEND icon_files "${icon}")
    install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(oskamir_icons ALL DEPENDS ${icon_files})
endif()
install(FILES "${CMAKE_SOURCE_DIR}/assets/desktop/oskamir.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
