# Fails when a source includes a project header from a layer above its own, so that the arrows
# of the layout point one way: cmake -DROOT=<source folder> -P check_includes.cmake
#
# Each layer names the sources it holds (path prefixes; the first layer that holds a file owns
# it) and the project headers its sources may include.
set(toolkit_HOLDS editor/toolkit/)
set(toolkit_USES editor/toolkit/ resources/embedded)
set(samples_HOLDS samples/)
# The samples are handed the platform services through their interface.
set(samples_USES samples/ core/relaxed.h platform/services.h)
set(params_HOLDS core/catalogue/ core/modules/ core/param_ core/program_bank core/text_copy core/value_math
                 core/relaxed.h core/engine_timing.h core/portable_math.h)
set(params_USES ${params_HOLDS} ${samples_USES})
set(performance_HOLDS performance/)
set(performance_USES performance/ ${params_USES})
set(engine_HOLDS engine/)
set(engine_USES engine/ ${performance_USES})
# The binary's entry point puts the plug-in object and its editor together.
set(entry_HOLDS core/plugin_entry.cpp)
set(entry_USES core/ editor/ platform/services.h)
# The LV2 wrapper, like the VST entry point, puts the plug-in object and its editor together.
set(lv2_HOLDS core/lv2/)
set(lv2_USES core/ editor/ platform/services.h tools/render/catalogue_names.h ${engine_USES})
set(plugin_HOLDS core/)
set(plugin_USES core/ ${engine_USES})
set(editor_HOLDS editor/)
set(editor_USES editor/ core/ resources/ platform/services.h platform/child_window.h ${engine_USES})
set(LAYERS toolkit samples params entry lv2 performance engine plugin editor)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

function(starts_with_any path prefixes result)
  foreach(prefix ${prefixes})
    string(FIND "${path}" "${prefix}" at)
    if(at EQUAL 0)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/core/*.h ${ROOT}/core/*.cpp ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp
     ${ROOT}/performance/*.h ${ROOT}/performance/*.cpp ${ROOT}/samples/*.h ${ROOT}/samples/*.cpp
     ${ROOT}/editor/*.h ${ROOT}/editor/*.cpp)
foreach(source ${sources})
  set(owner "")
  foreach(layer ${LAYERS})
    starts_with_any("${source}" "${${layer}_HOLDS}" holds)
    if(holds)
      set(owner ${layer})
      break()
    endif()
  endforeach()
  if(owner STREQUAL "")
    continue()
  endif()
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the source
    endif()
    starts_with_any("${header}" "${${owner}_USES}" allowed)
    if(NOT allowed)
      string(APPEND faults "\n  ${source} (${owner}) includes ${header}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up the layers:${faults}")
endif()
