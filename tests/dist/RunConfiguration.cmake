# cmake -DSOURCE=DIR -DSCRATCH=DIR -P RunConfiguration.cmake
# Configures the tree as `make run` does (the Makefile's RUN_CONFIG) and fails when anything the
# project's own CMake files run looks for a tool or library of the test and packaging set: that
# configuration must work with `scripts/install-deps run` alone.
file(READ ${SOURCE}/Makefile makefile)
if(NOT makefile MATCHES "\nRUN_CONFIG *= *([^\n]*)")
  message(FATAL_ERROR "no RUN_CONFIG in the Makefile")
endif()
separate_arguments(run_config UNIX_COMMAND "${CMAKE_MATCH_1}")

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH}/tree -DCMAKE_BUILD_TYPE=Release ${run_config}
    --trace-expand --trace-redirect=${SCRATCH}/trace.txt
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring as make run does failed:\n${out}")
endif()

# Every search the project's own files make (CMake's modules search for their own helpers).
file(STRINGS ${SCRATCH}/trace.txt lines REGEX "^${SOURCE}/.*\\): +(find_package|find_program|find_library|find_path|find_file|pkg_check_modules|pkg_search_module)\\(")
set(test_set gtest gmock googletest benchmark clang llvm valgrind lintian orca speech espeak xvfb xdotool openbox sway wtype grim
  rsvg convert magick
  desktop-file appstream xscrnsaver)
set(found)
foreach(line IN LISTS lines)
  string(TOLOWER "${line}" lower)
  foreach(name IN LISTS test_set)
    if(lower MATCHES "\\(.*${name}")
      list(APPEND found "${line}")
    endif()
  endforeach()
endforeach()
list(LENGTH lines searches)
if(searches EQUAL 0)
  message(FATAL_ERROR "no search found in the trace: the check would pass unread")
endif()
if(found)
  list(JOIN found "\n" found)
  message(FATAL_ERROR "make run's configuration looks for what only tests and packaging need:\n${found}")
endif()
file(STRINGS ${SCRATCH}/tree/CMakeCache.txt cached REGEX "^(GTest|GTEST|benchmark|BINGO_VALGRIND|BINGO_CONVERT|BINGO_RSVG)")
if(cached)
  message(FATAL_ERROR "make run's configuration cached: ${cached}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "make run's configuration made ${searches} searches, none for the test set")
