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

# corvo_give_test_a_home(test)
# The test runs with a home of its own in the build folder, tests/home/<test>: HOME and the
# XDG folders under it. What its programs keep for their user (the analytics client's
# identity, a file dialog's history, fontconfig's cache) stays out of the home of whoever runs
# the tests, and no test sees what another left there. Every test is given one (the test
# tests_have_homes_of_their_own checks it).
function(corvo_give_test_a_home test)
  set(home ${CMAKE_BINARY_DIR}/tests/home/${test})
  file(MAKE_DIRECTORY ${home})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    HOME=${home} XDG_CONFIG_HOME=${home}/.config XDG_DATA_HOME=${home}/.local/share
    XDG_STATE_HOME=${home}/.local/state XDG_CACHE_HOME=${home}/.cache)
endfunction()

# corvo_add_tests(LIBS ... [THREADED tst_name ...])
# One Qt Test program per tst_*.cpp of the calling folder, each registered with CTest and
# run headless. Helpers shared by several test programs go in tests/common
# (corvo_testsupport). A test whose program starts threads gets the label "threads" (the
# thread sanitizer runs those, scripts/sanitize.sh): found in its source, or named under
# THREADED when only the code it tests starts them, Qt on its behalf included (network
# requests, large pictures converted in Qt's thread pool). To see which programs start threads:
#   strace -f -e trace=clone,clone3 <program> 2>&1 | grep -c CLONE_THREAD
function(corvo_add_tests)
  cmake_parse_arguments(ARG "" "" "LIBS;THREADED" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  # A sanitized program runs several times slower: it gets more time, with the same checks.
  set(timeout 300)
  if(CORVO_SANITIZE)
    set(timeout 1500)
  endif()
  foreach(src ${tests})
    get_filename_component(base ${src} NAME_WE)
    set(target ${area}_${base})
    add_executable(${target} ${src} ${CORVO_TSAN_SOURCES})
    target_link_libraries(${target} PRIVATE corvo_testsupport Qt5::Test ${ARG_LIBS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    add_test(NAME ${area}.${base} COMMAND ${target})
    set_tests_properties(${area}.${base} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVO_TEST_OUTPUT_DIR=${CORVO_OUTPUT_DIR};QTEST_FUNCTION_TIMEOUT=${timeout}000"
      TIMEOUT ${timeout})
    corvo_give_test_a_home(${area}.${base})
    file(STRINGS ${src} thread_lines REGEX "QThread|std::thread|QtConcurrent|QThreadPool")
    if(thread_lines OR base IN_LIST ARG_THREADED)
      set_tests_properties(${area}.${base} PROPERTIES LABELS threads)
    endif()
  endforeach()
endfunction()

# corvo_link_closure(target out)
# Every library `target` links, directly or through other targets of this build, by name
# (imported Qt targets included); for checks of what a layer drags in.
function(corvo_link_closure target out)
  set(seen "")
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT link MATCHES "^\\$<" AND NOT link IN_LIST seen)
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
