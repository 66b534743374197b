# What a desktop needs to show the game in its menus: the menu entry, the icon in the
# hicolor theme, the AppStream metainfo and the manual page, installed with the binary.
include(GNUInstallDirs)

# The one name the menu entry, the metainfo and the icon go by.
set(BRICKYARD_APP_ID "org.brickyard.brickyard")
set(BRICKYARD_SCREENSHOTS_URL "" CACHE STRING
    "Web address of a copy of docs/, for the metainfo's screenshots (none listed when empty)")

set(packaging_src "${PROJECT_SOURCE_DIR}/packaging/linux")
set(packaging_out "${PROJECT_BINARY_DIR}/packaging")

# The README's game screenshots, as software centres show them.
function(brickyard_screenshots_xml base out_var)
  set(shots
      "numberlines|The number-lines game" "numberlines-hex|The hexagonal number-lines game"
      "get11|The Get-11 game" "block1010|The 1010 block game" "make10|The Make-10 game"
      "merged|The merged game" "bricks2048|The 2048-bricks game" "rings|The rings game"
      "themes|The theme panel")
  set(xml "")
  if(base)
    set(type " type=\"default\"")
    foreach(shot IN LISTS shots)
      string(REPLACE "|" ";" parts "${shot}")
      list(GET parts 0 file)
      list(GET parts 1 caption)
      string(APPEND xml "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
             "      <image>${base}/${file}.png</image>\n    </screenshot>\n")
      set(type "")
    endforeach()
    set(xml "  <screenshots>\n${xml}  </screenshots>\n")
  endif()
  set(${out_var} "${xml}" PARENT_SCOPE)
endfunction()

brickyard_screenshots_xml("${BRICKYARD_SCREENSHOTS_URL}" BRICKYARD_SCREENSHOTS_XML)
configure_file("${packaging_src}/brickyard.metainfo.xml.in"
               "${packaging_out}/${BRICKYARD_APP_ID}.metainfo.xml" @ONLY)
# The same with stand-in addresses, so that CI checks the screenshots a packager adds.
brickyard_screenshots_xml("https://example.org/brickyard/docs" BRICKYARD_SCREENSHOTS_XML)
configure_file("${packaging_src}/brickyard.metainfo.xml.in"
               "${packaging_out}/check/${BRICKYARD_APP_ID}.metainfo.xml" @ONLY)
configure_file("${packaging_src}/brickyard.desktop.in"
               "${packaging_out}/${BRICKYARD_APP_ID}.desktop" @ONLY)
configure_file("${packaging_src}/brickyard.6.in" "${packaging_out}/brickyard.6" @ONLY)

# Debian keeps manual pages compressed; -n leaves out the time, so the file is the same
# from build to build.
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(
  OUTPUT "${packaging_out}/brickyard.6.gz"
  COMMAND "${GZIP_PROGRAM}" -9nc "${packaging_out}/brickyard.6" > "${packaging_out}/brickyard.6.gz"
  DEPENDS "${packaging_out}/brickyard.6"
  VERBATIM)
set(desktop_outputs "${packaging_out}/brickyard.6.gz")

# The PNG icons are drawn from the SVG, so there is one picture to keep.
set(BRICKYARD_ICON_SIZES 16 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  foreach(size IN LISTS BRICKYARD_ICON_SIZES)
    set(dir "${packaging_out}/icons/${size}x${size}/apps")
    set(png "${dir}/${BRICKYARD_APP_ID}.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
      COMMAND "${RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${packaging_src}/brickyard.svg"
      DEPENDS "${packaging_src}/brickyard.svg"
      VERBATIM)
    list(APPEND desktop_outputs "${png}")
  endforeach()
  install(DIRECTORY "${packaging_out}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor"
          FILES_MATCHING PATTERN "${BRICKYARD_APP_ID}.png")
else()
  message(WARNING "rsvg-convert not found (Debian: librsvg2-bin): only the scalable icon is installed")
endif()
add_custom_target(brickyard_desktop_files ALL DEPENDS ${desktop_outputs})

install(FILES "${packaging_out}/${BRICKYARD_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${packaging_out}/${BRICKYARD_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${packaging_src}/brickyard.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${BRICKYARD_APP_ID}.svg")
install(FILES "${packaging_out}/brickyard.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
