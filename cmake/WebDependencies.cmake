# The WebAssembly build's libraries: built from Debian's sources by scripts/web-deps into one prefix
# (ZAPPER_WEB_DEPS), wrapped in the same target names the desktop build uses. GL, EGL, OpenAL and the
# browser glue come with emscripten itself.
set(ZAPPER_WEB_DEPS "" CACHE PATH "prefix made by scripts/web-deps (include/, lib/)")
if(NOT EXISTS "${ZAPPER_WEB_DEPS}/complete")
  message(FATAL_ERROR "ZAPPER_WEB_DEPS='${ZAPPER_WEB_DEPS}' is not a finished scripts/web-deps prefix; "
                      "run scripts/setup web")
endif()
set(_web_include "${ZAPPER_WEB_DEPS}/include")
set(_web_lib "${ZAPPER_WEB_DEPS}/lib")

function(zapper_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(paths)
  foreach(lib ${ARG_LIBS})
    list(APPEND paths "${_web_lib}/lib${lib}.a")
  endforeach()
  target_link_libraries(${name} INTERFACE ${paths})
  if(ARG_INCLUDES)
    target_include_directories(${name} SYSTEM INTERFACE ${ARG_INCLUDES})
  endif()
  if(ARG_DEFINES)
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
  endif()
endfunction()

zapper_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES "${_web_include}/SDL2")
zapper_web_library(SDL2_ttf::SDL2_ttf LIBS SDL2_ttf freetype INCLUDES "${_web_include}/SDL2")
zapper_web_library(Bullet::Bullet LIBS BulletDynamics BulletCollision LinearMath INCLUDES "${_web_include}/bullet")
foreach(lib Recast Detour DetourCrowd)
  zapper_web_library(Recast::${lib} LIBS ${lib} INCLUDES "${_web_include}/recastnavigation")
endforeach()
zapper_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES "${_web_include}")
zapper_web_library(nlohmann_json::nlohmann_json INCLUDES "${_web_include}")
zapper_web_library(spdlog::spdlog INCLUDES "${_web_include}" DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
zapper_web_library(CLI11::CLI11 INCLUDES "${_web_include}")
zapper_web_library(PkgConfig::STB INCLUDES "${_web_include}/stb")
zapper_web_library(PkgConfig::EPOXY)  # the GLES 3 headers stand in for the loader
zapper_web_library(Threads::Threads)  # no threads without cross-origin isolation
