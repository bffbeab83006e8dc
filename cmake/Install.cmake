# Installing like a Linux game: the program in bin/ (games/ in the .deb, as Debian wants), its content
# in share/zapper/, a desktop entry, icons at the sizes desktops ask for, AppStream metainfo, a man page
# made from --help, and the licence and changelog under share/doc/zapper; `cpack -G DEB` makes a
# stripped .deb that depends on the Debian libraries the program links.
include(GNUInstallDirs)

# A build tree finds its content beside the binary (build/<preset>/resources -> Src/Resources); an
# install finds it at <prefix>/share/zapper from <prefix>/bin/zapper (see engine/base/paths.h).
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/Src/Resources ${CMAKE_BINARY_DIR}/resources SYMBOLIC)
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR CMAKE_INSTALL_BINDIR MATCHES "/")
  message(FATAL_ERROR "the program's content lookup expects the binary one folder below the prefix")
endif()
target_compile_definitions(zapper_engine PRIVATE ZAPPER_INSTALL_RESOURCES="${CMAKE_INSTALL_DATADIR}/zapper")

set(PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/zapper)

# The man page is the program's own --help and --version, in section 6 (games).
find_program(HELP2MAN help2man)
if(HELP2MAN AND NOT CMAKE_CROSSCOMPILING)
  set(MANPAGE ${CMAKE_BINARY_DIR}/zapper.6.gz)
  add_custom_command(
    OUTPUT ${MANPAGE}
    COMMAND ${HELP2MAN} --no-info --section=6 --name=${PROJECT_DESCRIPTION} --output=zapper.6 $<TARGET_FILE:zapper>
    COMMAND gzip -9nf zapper.6
    DEPENDS zapper
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Writing the man page from zapper --help")
  add_custom_target(zapper_manpage ALL DEPENDS ${MANPAGE})
  install(FILES ${MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: no man page (scripts/setup installs it)")
endif()

# Debian keeps changelogs compressed, without a time stamp in the gzip header.
set(CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${CHANGELOG}
  COMMAND gzip -9nc ${PACKAGING}/changelog > ${CHANGELOG}
  DEPENDS ${PACKAGING}/changelog)
add_custom_target(zapper_changelog ALL DEPENDS ${CHANGELOG})

install(TARGETS zapper RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Src/Resources/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zapper)
install(FILES ${PACKAGING}/zapper.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PACKAGING}/io.github.zapper.Zapper.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
  install(FILES ${PACKAGING}/icons/zapper-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME zapper.png)
endforeach()
install(FILES ${PACKAGING}/icons/zapper.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGING}/copyright ${CHANGELOG} DESTINATION ${DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zapper)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger 3D casual game: aim the TV remote, zap the robots")
set(CPACK_PACKAGE_DESCRIPTION
    "Zapper is a portrait, one-finger 3D casual game. You hold a TV remote and\n"
    "face a chain of small arenas held by walking robots with TV-screen heads.\n"
    "Drag to aim; the remote's buttons switch robots off, swap their mood, punch\n"
    "them, fly them off on rockets, or launch powers: a black hole, a tornado, a\n"
    "portal, an orbital strike, a cat fight, ice pikes and a disco party.\n"
    ".\n"
    "Thirty levels chain into four boss levels, buttons are earned over time,\n"
    "skins change the remote's look, and progress is saved. The mouse is the\n"
    "finger.")
set(CPACK_PACKAGE_CONTACT "Zapper developers <zapper-developers@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/zapper/zapper")
# Debian puts games in /usr/games: the package's tree is moved there once staged (packaging/deb-layout.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${PACKAGING}/deb-layout.cmake)
# dpkg-shlibdeps finds the libraries the program links (SDL2, Bullet, Recast, SQLite, spdlog...). The
# GL and EGL drivers are opened at run time by libepoxy, and the font is read from its file: name them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgles2, libgl1-mesa-dri, fonts-dejavu-core")
include(CPack)
