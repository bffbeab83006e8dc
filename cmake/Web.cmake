# The WebAssembly program: build/web/zapper.js, .wasm and .data (content and fonts packed), beside the
# page, its manifest, service worker and icons from app/web. Emscripten's own libraries stand in for the
# desktop's: WebGL 2 for OpenGL ES 3.0, Web Audio behind SDL, IndexedDB for the save folder, and under
# node the host's files.
set(_fonts /usr/share/fonts/truetype/dejavu)
set(_web_link_options
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3
    -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB -sTOTAL_STACK=4MB
    -sFORCE_FILESYSTEM -lidbfs.js -lnodefs.js
    -sEXIT_RUNTIME=1
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','callMain','addRunDependency','removeRunDependency']"
    # SDL's Web Audio backend refers to two library functions without asking for them; their names
    # start with a $, which no shell quoting survives, so they come in a response file.
    @${PROJECT_SOURCE_DIR}/app/web/link-settings.rsp
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/app/web/pre.js"
    # (SHELL: keeps CMake from merging the repeated flag)
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/Src/Resources@/Resources"
    "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
target_link_options(zapper PRIVATE ${_web_link_options})
set_property(TARGET zapper APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/app/web/pre.js)
# The content is packed at link: a changed, added or removed file repacks it.
file(GLOB_RECURSE _content CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/Src/Resources/*)
set_property(TARGET zapper APPEND PROPERTY LINK_DEPENDS ${_content})
set_target_properties(zapper PROPERTIES SUFFIX ".js")

# The page and what makes it installable, copied beside the program.
file(GLOB _web_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/web/page/* ${PROJECT_SOURCE_DIR}/app/web/zapper-node.js)
set(_web_outputs)
foreach(file ${_web_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CMAKE_BINARY_DIR}/${name}
                     DEPENDS ${file} VERBATIM)
  list(APPEND _web_outputs ${CMAKE_BINARY_DIR}/${name})
endforeach()
# The icon is the remote's Power button.
set(_icon ${PROJECT_SOURCE_DIR}/Src/Resources/Sprites/Buttons/Power.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon.png COMMAND ${CMAKE_COMMAND} -E copy ${_icon} ${CMAKE_BINARY_DIR}/icon.png
                   DEPENDS ${_icon} VERBATIM)
add_custom_target(zapper_web_page ALL DEPENDS ${_web_outputs} ${CMAKE_BINARY_DIR}/icon.png)
