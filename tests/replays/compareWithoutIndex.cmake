# Plays RECORDING with REPLAY (a summary every EVERY frames) twice, with the
# placement index and with the plain linear tests (--no-index), and fails
# when the two plays differ in any summary line. EMULATOR, when set, runs
# REPLAY (a build for another machine, as the browser build's).
foreach(variable REPLAY RECORDING EVERY)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "compareWithoutIndex.cmake needs -D${variable}=...")
  endif()
endforeach()

foreach(mode indexed linear)
  if(mode STREQUAL "linear")
    set(switch --no-index)
  else()
    set(switch)
  endif()
  execute_process(
    COMMAND ${EMULATOR} ${REPLAY} --every ${EVERY} ${switch} ${RECORDING}
    OUTPUT_VARIABLE ${mode}
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  # A Windows program's text mode ends its lines with "\r\n".
  string(REPLACE "\r" "" ${mode} "${${mode}}")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "drenchwick-replay ${switch} failed (${result}) on ${RECORDING}:\n${errors}")
  endif()
endforeach()

if(NOT indexed STREQUAL linear)
  file(WRITE ${OUTPUT_PREFIX}.indexed "${indexed}")
  file(WRITE ${OUTPUT_PREFIX}.linear "${linear}")
  execute_process(COMMAND diff -u ${OUTPUT_PREFIX}.linear ${OUTPUT_PREFIX}.indexed)
  message(FATAL_ERROR "${RECORDING} plays differently with the placement index: see the diff "
                      "above (- linear, + indexed)")
endif()
string(REGEX MATCHALL "\n" lines "${indexed}")
list(LENGTH lines count)
message(STATUS "${count} summary lines alike with the index on and off")
