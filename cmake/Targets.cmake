# Helpers that turn folders into targets, so adding a file or a test folder needs no CMake edit.

# zapper_test(<name> <dir> [LIBS ...]): one GoogleTest executable for the sources of <dir>.
function(zapper_test name dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen")
endfunction()

# zapper_tests_in(<prefix> <root> LIBS ...): one test executable per subfolder of <root>.
function(zapper_tests_in prefix root)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${root}/*)
  foreach(child ${children})
    if(IS_DIRECTORY ${child})
      get_filename_component(leaf ${child} NAME)
      if(NOT leaf STREQUAL "support")
        zapper_test(${prefix}_${leaf} ${child} LIBS ${ARG_LIBS})
      endif()
    endif()
  endforeach()
endfunction()
