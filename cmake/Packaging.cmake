# `cpack -G DEB` in a Release build directory: a Debian package of what `cmake --install`
# puts under /usr, its library dependencies read off the binary by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME brickyard)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "carousel of small number and block puzzle games")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Eight puzzle games on one portrait screen: number lines on a square board and on\n"
       "hexagons, Get-11, a 1010 block game, Make-10, a merged game, 2048 bricks and rings,\n"
       "with coins, boosters, last chances, colour themes, an undo history and saved progress.")
set(CPACK_PACKAGE_CONTACT "brickyard maintainers <maintainers@brickyard.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts are opened by path at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
