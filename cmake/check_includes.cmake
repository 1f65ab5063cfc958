# Fails when a source includes a project header from a floor that is not below its own, so that
# the arrows of the layout point one way: cmake -DROOT=<source folder> -P check_includes.cmake
# The floors are the table of floors.cmake.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/floors.cmake)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

foreach(floor ${VELMORA_FLOORS})
  velmora_floor_reach(${floor} reach_${floor})
endforeach()

velmora_floor_folders(folders)
set(patterns "")
foreach(folder ${folders})
  list(APPEND patterns ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${patterns})
list(SORT sources)

set(faults "")
foreach(source ${sources})
  velmora_floor_of("${source}" owner)
  if(owner STREQUAL "none")
    string(APPEND faults "\n  ${source} is on no floor (cmake/floors.cmake)")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the source
    endif()
    velmora_floor_of("${header}" floor)
    if(NOT floor IN_LIST reach_${owner})
      string(APPEND faults "\n  ${source} (${owner}) includes ${header} (${floor})")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up the floors:${faults}")
endif()
