# How the code that goes into the plug-in is built: without exceptions and with hidden symbols,
# and the shared objects that hosts load export only what their version script names.

set(VELMORA_PLUGIN_FLAGS -fno-exceptions -fvisibility=hidden -fvisibility-inlines-hidden)

# A static library of plug-in code: velmora_plugin_library(NAME SOURCE...)
function(velmora_plugin_library name)
  add_library(${name} STATIC ${ARGN})
  velmora_plugin_code(${name})
endfunction()

# Plug-in compile flags on a target made otherwise (a module, a DLL).
function(velmora_plugin_code target)
  target_compile_options(${target} PRIVATE ${VELMORA_PLUGIN_FLAGS})
endfunction()

# A Linux shared object for a host: velmora_plugin_module(NAME OUTPUT_NAME DIRECTORY MAP SOURCE...)
# builds OUTPUT_NAME.so in DIRECTORY exporting what the version script MAP names, with no
# undefined symbol and the C++ runtime linked in, so that it loads into any host.
function(velmora_plugin_module name output_name directory map)
  add_library(${name} MODULE ${ARGN})
  velmora_plugin_code(${name})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${output_name} PREFIX "" SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${directory}
    LINK_DEPENDS ${map})
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${map}
    -Wl,--no-undefined -Wl,-z,defs -static-libstdc++ -static-libgcc)
endfunction()
