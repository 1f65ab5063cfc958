# The floors of the source tree, lowest first: what each floor holds (folders end in /, other
# entries are single files) and the floors below it that its sources may include, directly or
# through those floors' own. A file is on the floor of the longest entry that holds it. Read by
# check_includes.cmake and by its test (tests/layering/).
#
#   velmora_floor(NAME HOLDS PATH... [USES FLOOR...])
macro(velmora_floor name)
  cmake_parse_arguments(_floor "" "" "HOLDS;USES" ${ARGN})
  list(APPEND VELMORA_FLOORS ${name})
  set(VELMORA_FLOOR_${name}_HOLDS ${_floor_HOLDS})
  set(VELMORA_FLOOR_${name}_USES ${_floor_USES})
endmacro()

set(VELMORA_FLOORS "")
# Ground: text copies, maths, timing and relaxed atomics; the embedded files' look-up; the
# platform's interface; the host side of the VST boundary.
velmora_floor(base         HOLDS core/base/)
velmora_floor(embedded     HOLDS resources/embed/)
velmora_floor(platform_api HOLDS platform/services.h platform/child_window.h)
velmora_floor(host         HOLDS host/)
# The instrument, from its samples up to the plug-in object.
velmora_floor(samples      HOLDS samples/                 USES base platform_api)
velmora_floor(params       HOLDS core/params/             USES samples)
velmora_floor(performance  HOLDS performance/             USES params)
velmora_floor(engine       HOLDS engine/                  USES performance)
velmora_floor(vst          HOLDS core/vst/                USES base)
velmora_floor(plugin       HOLDS core/plugin/             USES engine vst)
# The toolkit knows nothing of the instrument; the platform's implementations sit beside it,
# the Linux dialogs above both.
velmora_floor(toolkit      HOLDS editor/toolkit/          USES embedded)
velmora_floor(platform     HOLDS platform/                USES platform_api base embedded)
velmora_floor(dialogs      HOLDS platform/linux/dialogs/  USES platform toolkit)
velmora_floor(services     HOLDS platform/linux/services/ USES dialogs)
velmora_floor(editor       HOLDS editor/                  USES plugin toolkit)
# The entry points put the plug-in object, its editor and the platform together.
velmora_floor(entry        HOLDS core/                    USES editor services)
# Build-time and command-line programs, and the benchmarks.
velmora_floor(skin         HOLDS resources/skin/          USES params toolkit)
velmora_floor(library      HOLDS resources/library/       USES params)
velmora_floor(tools        HOLDS tools/                   USES editor host platform)
# The standalone program puts the plug-in object, its editor and the platform together as the
# entry points do.
velmora_floor(standalone   HOLDS tools/standalone/        USES entry)
velmora_floor(bench        HOLDS bench/                   USES plugin host platform)

# The floors a floor's sources may include: itself and every floor below it by USES.
function(velmora_floor_reach floor result)
  set(reach ${floor})
  set(queue ${floor})
  while(queue)
    list(POP_FRONT queue current)
    foreach(lower ${VELMORA_FLOOR_${current}_USES})
      if(NOT lower IN_LIST reach)
        list(APPEND reach ${lower})
        list(APPEND queue ${lower})
      endif()
    endforeach()
  endwhile()
  set(${result} ${reach} PARENT_SCOPE)
endfunction()

# The floor of a path (a source or an included header), or "none".
function(velmora_floor_of path result)
  set(best none)
  set(best_length 0)
  foreach(floor ${VELMORA_FLOORS})
    foreach(entry ${VELMORA_FLOOR_${floor}_HOLDS})
      string(LENGTH "${entry}" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      if(head STREQUAL entry AND length GREATER best_length)
        set(best ${floor})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${result} ${best} PARENT_SCOPE)
endfunction()

# The top-level folders that hold floors: the folders the check reads.
function(velmora_floor_folders result)
  set(folders "")
  foreach(floor ${VELMORA_FLOORS})
    foreach(entry ${VELMORA_FLOOR_${floor}_HOLDS})
      string(REGEX REPLACE "/.*" "" top "${entry}")
      list(APPEND folders ${top})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${result} ${folders} PARENT_SCOPE)
endfunction()
