# Installing like a Linux game: the program in bin/, its content in share/zapper/, a desktop entry and
# an icon; `cpack -G DEB` makes a .deb that depends on the Debian libraries the program links.
include(GNUInstallDirs)

# A build tree finds its content beside the binary (build/<preset>/resources -> Src/Resources); an
# install finds it at <prefix>/share/zapper from <prefix>/bin/zapper (see engine/platform/paths.h).
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/Src/Resources ${CMAKE_BINARY_DIR}/resources SYMBOLIC)
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR CMAKE_INSTALL_BINDIR MATCHES "/")
  message(FATAL_ERROR "the program's content lookup expects the binary one folder below the prefix")
endif()
target_compile_definitions(zapper_engine PRIVATE ZAPPER_INSTALL_RESOURCES="${CMAKE_INSTALL_DATADIR}/zapper")

install(TARGETS zapper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Src/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zapper)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zapper.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/Src/Resources/BossIcons/BossIcon0.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME zapper.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zapper)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "One-finger 3D casual game: aim the TV remote, zap the robots")
set(CPACK_PACKAGE_CONTACT "Zapper developers <zapper@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps finds the libraries the program links (SDL2, Bullet, Recast, SQLite, spdlog...). The
# GL and EGL drivers are opened at run time by libepoxy, and the font is read from its file: name them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)
