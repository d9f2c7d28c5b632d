# corvo_add_library(name [EXCLUDE regex ...] [LIBS ...])
# A subsystem library made of every source under its folder; sources whose path matches an
# EXCLUDE regex are left to another target (a sub-folder that is a library of its own).
function(corvo_add_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # Program entry points are added by the folder's own add_executable.
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# corvo_add_tests(LIBS ...)
# One Qt Test program per tst_*.cpp of the calling folder, each registered with CTest and
# run headless. Helpers shared by several test programs go in tests/common
# (corvo_testsupport).
function(corvo_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(target ${area}_${base})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE corvo_testsupport Qt5::Test ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    add_test(NAME ${area}.${base} COMMAND ${target})
    set_tests_properties(${area}.${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVO_TEST_OUTPUT_DIR=${CORVO_OUTPUT_DIR}"
      TIMEOUT 300)
  endforeach()
endfunction()
