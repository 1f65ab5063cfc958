# Configures and builds the fuzzer project with clang, writes the seed corpus and runs the
# fuzzer for SECONDS seconds. Inputs that fail are kept in BINARY_DIR/findings.
# Variables: SOURCE_DIR, BINARY_DIR, CLANGXX, SECONDS.
foreach(var SOURCE_DIR BINARY_DIR CLANGXX SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzzer.cmake needs -D${var}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR}
          -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "configuring the fuzzer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} -j2 RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "building the fuzzer failed")
endif()

set(seeds ${BINARY_DIR}/seeds)
set(corpus ${BINARY_DIR}/corpus)
set(findings ${BINARY_DIR}/findings)
file(REMOVE_RECURSE ${seeds})
file(MAKE_DIRECTORY ${corpus} ${findings})
execute_process(COMMAND ${BINARY_DIR}/make_seed_corpus ${seeds} RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "writing the seed corpus failed")
endif()

# An allocation above 64 MB from inputs of a few kilobytes would be one the file cannot fill.
execute_process(
  COMMAND ${BINARY_DIR}/sample_readers_fuzzer ${corpus} ${seeds}
          -max_total_time=${SECONDS} -max_len=8192 -timeout=10
          -malloc_limit_mb=64 -rss_limit_mb=2048
          -artifact_prefix=${findings}/ -print_final_stats=1
  RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "the fuzzer found a failing input (exit ${result}); see ${findings}")
endif()
