# Plays RECORDING with REPLAY (a summary every EVERY frames) and compares what
# it prints with EXPECTED; on a difference the unified diff is shown and the
# test fails. With REMAKE=ON it writes the output to EXPECTED instead. EMULATOR,
# when set, runs REPLAY (a build for another machine, as the browser build's).
foreach(variable REPLAY RECORDING EXPECTED EVERY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "compareReplay.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(
  COMMAND ${EMULATOR} ${REPLAY} --every ${EVERY} ${RECORDING}
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
# A Windows program's text mode ends its lines with "\r\n".
string(REPLACE "\r" "" actual "${actual}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "drenchwick-replay failed (${result}) on ${RECORDING}:\n${errors}")
endif()

if(REMAKE)
  file(WRITE ${EXPECTED} "${actual}")
  message(STATUS "Re-made ${EXPECTED}")
  return()
endif()

file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${ACTUAL} "${actual}")
  # The diff goes straight to the output, where message() would re-wrap its lines.
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "${RECORDING} no longer plays as recorded: see the diff above "
                      "(- expected, + now)")
endif()
