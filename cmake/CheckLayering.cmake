# Checks the layering of the source folders; run by the test "layering":
#   cmake -DSOURCE_DIR=<root> [-DQT_WIDGETS_DIR=<dir>] [-DQT_NETWORK_DIR=<dir>]
#         [-DDEVICE_LINKS=<libraries, comma-separated>] -P CheckLayering.cmake
#
# 1. A folder includes only its own and lower folders' headers ("#include" lines naming a
#    path from the source root): no include runs from a lower top-level folder into a higher
#    one. The layers, lowest first, as the root CMakeLists.txt tells; a sub-folder named here
#    is a layer of its own (above its parent), any other belongs to its parent:
set(layers platform profile profile/stores device style shell cloud share pages macro app)
#    The restarter is a program of its own and uses the platform only.
set(restarter_may_use restarter platform)
# 2. The layers the device layer builds on, and the device layer, include no header of Qt
#    Widgets or Qt Network, and the device library links neither.
set(plain_qt_layers platform profile/stores device)

cmake_minimum_required(VERSION 3.16)

string(REPLACE ";" " < " layer_text "${layers}")
string(REPLACE ";" " and " restarter_text "${restarter_may_use}")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layer a path from the source root belongs to (the longest layer that is a prefix of
# it), or "" when it lies in none.
function(layer_of path out)
  set(best "")
  foreach(layer ${layers})
    string(LENGTH "${layer}" length)
    string(LENGTH "${best}" best_length)
    if((path STREQUAL layer OR path MATCHES "^${layer}/") AND length GREATER best_length)
      set(best "${layer}")
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The include lines of a file as "<line number>:<path>" entries; angle includes start with "<".
function(includes_of file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(found "")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      list(APPEND found "${CMAKE_MATCH_1}")
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      list(APPEND found "<${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The top-level folders that hold layered sources, lowest first (tests and benchmarks may use
# every layer; the restarter is checked on its own below).
set(tops "")
foreach(layer ${layers})
  string(REGEX MATCH "^[^/]+" top "${layer}")
  list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)
string(REPLACE ";" " < " top_text "${tops}")
set(sources "")
foreach(top ${tops} restarter)
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.hpp" "${SOURCE_DIR}/${top}/*.cpp")
  list(APPEND sources ${found})
endforeach()

set(faults "")
set(checked 0)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" top "${source}")
  layer_of("${source}" own)
  if(top STREQUAL "restarter")
    set(own "restarter")
  endif()
  list(FIND layers "${own}" own_rank)
  list(FIND plain_qt_layers "${own}" plain_qt)
  math(EXPR checked "${checked} + 1")

  includes_of("${SOURCE_DIR}/${source}" included)
  foreach(header ${included})
    if(header MATCHES "^<(.*)")
      # A Qt class header of a module this layer must not use.
      set(name "${CMAKE_MATCH_1}")
      if(plain_qt GREATER -1)
        foreach(module_dir ${QT_WIDGETS_DIR} ${QT_NETWORK_DIR})
          get_filename_component(module "${module_dir}" NAME)
          if(name MATCHES "^${module}/" OR EXISTS "${module_dir}/${name}")
            list(APPEND faults "${source}: <${name}> is Qt ${module}, which the ${own} layer must not use")
          endif()
        endforeach()
      endif()
      continue()
    endif()
    if(header MATCHES "(^|/)\\.\\./")
      list(APPEND faults "${source}: \"${header}\" climbs out of its folder, name headers from the source root")
      continue()
    endif()
    string(REGEX MATCH "^[^/]+" included_top "${header}")
    if(own STREQUAL "restarter")
      if(header MATCHES "/" AND NOT included_top IN_LIST restarter_may_use)
        list(APPEND faults "${source}: the restarter includes \"${header}\", it may use ${restarter_text} only")
      endif()
      continue()
    endif()
    list(FIND tops "${top}" own_top_rank)
    list(FIND tops "${included_top}" their_top_rank)
    if(their_top_rank GREATER own_top_rank)
      list(APPEND faults "${source}: the ${top} folder includes \"${header}\" of the higher ${included_top} folder")
      continue()
    endif()
    layer_of("${header}" theirs)
    if(theirs STREQUAL "")
      if(included_top STREQUAL "restarter")
        list(APPEND faults "${source}: \"${header}\" belongs to the restarter program")
      endif()
      continue() # the folder's own files, generated forms
    endif()
    list(FIND layers "${theirs}" their_rank)
    if(their_rank GREATER own_rank)
      list(APPEND faults "${source}: the ${own} layer includes \"${header}\" of the higher ${theirs} layer")
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  list(APPEND faults "no layered source found below ${SOURCE_DIR}")
endif()

# What the device library links, all the way down.
string(REPLACE "," ";" DEVICE_LINKS "${DEVICE_LINKS}")
foreach(library ${DEVICE_LINKS})
  if(library MATCHES "Qt5::(Widgets|Network)$")
    list(APPEND faults "corvo_device links ${library}")
  endif()
endforeach()

if(faults)
  list(LENGTH faults count)
  string(REPLACE ";" "\n  " listed "${faults}")
  message(FATAL_ERROR "Layering broken in ${count} places: a folder includes only its own and lower folders' headers (${top_text}; layers ${layer_text}; restarter on ${restarter_text}):\n  ${listed}")
endif()
message(STATUS "Layering holds in ${checked} files: every folder includes only its own and lower folders' headers (${top_text}; layers ${layer_text}; restarter on ${restarter_text})")
