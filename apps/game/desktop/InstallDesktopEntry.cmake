# Run by `cmake --install`: writes the applications-menu entry with the path the game was
# installed to (so a --prefix given at install time is honoured).
set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(GAME_BIN "${CMAKE_INSTALL_PREFIX}/bin/drive-and-park")
set(GAME_ICON "${GAME_PACKAGE_ID}")
configure_file("${GAME_DESKTOP_TEMPLATE}" "${prefix}/share/applications/${GAME_PACKAGE_ID}.desktop" @ONLY)
message(STATUS "Installing: ${prefix}/share/applications/${GAME_PACKAGE_ID}.desktop")
