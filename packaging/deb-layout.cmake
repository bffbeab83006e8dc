# Run by cpack once the package's files are staged, before the .deb is built: Debian keeps games in
# /usr/games, while `cmake --install` puts the program in <prefix>/bin for everyone else. The content
# lookup (<prefix>/share/zapper from the binary's folder's parent) holds for both.
file(GLOB_RECURSE staged_programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/zapper"
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/zapper")
foreach(program IN LISTS staged_programs)
  get_filename_component(bin "${program}" DIRECTORY)
  get_filename_component(usr "${bin}" DIRECTORY)
  file(MAKE_DIRECTORY "${usr}/games")
  file(RENAME "${program}" "${usr}/games/zapper")
  file(REMOVE_RECURSE "${bin}")
endforeach()
if(NOT staged_programs)
  message(FATAL_ERROR "deb-layout: no staged usr/bin/zapper under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
