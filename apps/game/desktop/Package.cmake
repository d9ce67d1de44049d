# The Debian package: the game's install rules packed by CPack (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME drive-and-park)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The studio")
set(CPACK_PACKAGE_CONTACT "The studio <games@studio.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Driving game in six modes with a parking-jam puzzle")
set(CPACK_PACKAGE_DESCRIPTION "Drive road vehicles, an animal, an aeroplane, parking and formula cars and
army vehicles level by level, collect coins and unlocks, and clear the
parking-jam puzzle by swiping parked cars out of a crowded car park.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the binary links come from dpkg-shlibdeps; the font and the Mesa drivers it
# loads at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri, libegl1")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
