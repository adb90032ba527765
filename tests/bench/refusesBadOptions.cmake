# Runs BENCHMARK with each command line below, none of which it can take: each
# must end with exit code 2 and the usage on standard error, having printed no
# figure. EMULATOR, when given, runs it (Wine, for the Windows build).
if(NOT DEFINED BENCHMARK)
  message(FATAL_ERROR "refusesBadOptions.cmake needs -DBENCHMARK=...")
endif()

# One command line a line, its words split at blanks.
set(refused
  "--zombies abc"
  "--zombies 1000,abc"
  "--zombies 1000,"
  "--zombies 0"
  "--zombies -5"
  "--frames abc"
  "--frames 12x"
  "--frames 0"
  "--frames"
  "--zombies 1000 --frames"
  "--speed 2")
set(failures "")
foreach(line IN LISTS refused)
  separate_arguments(arguments UNIX_COMMAND "${line}")
  execute_process(
    COMMAND ${EMULATOR} ${BENCHMARK} ${arguments}
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 30)
  if(NOT result STREQUAL "2")
    string(APPEND failures "  ${line}: exit ${result}, not 2\n")
  elseif(NOT errors MATCHES "^usage: ")
    string(APPEND failures "  ${line}: no usage on standard error: ${errors}\n")
  elseif(NOT output STREQUAL "")
    string(APPEND failures "  ${line}: printed before refusing: ${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${BENCHMARK} took options it should refuse:\n${failures}")
endif()
