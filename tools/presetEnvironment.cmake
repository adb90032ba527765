# Prints the value that a test preset of CMakePresets.json gives to one
# environment variable, so that the scripts running sanitized programs outside
# ctest use the options the presets hold, written once:
#   cmake -DPRESET=asan -DVARIABLE=ASAN_OPTIONS -P tools/presetEnvironment.cmake
# A preset or variable that is not there is an error, not an empty value.
file(READ ${CMAKE_CURRENT_LIST_DIR}/../CMakePresets.json presets)
string(JSON count LENGTH "${presets}" testPresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" testPresets ${index} name)
  if(name STREQUAL PRESET)
    string(JSON value ERROR_VARIABLE missing GET "${presets}" testPresets ${index} environment ${VARIABLE})
    if(missing)
      message(FATAL_ERROR "the test preset ${PRESET} sets no ${VARIABLE}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${value}")
    return()
  endif()
endforeach()
message(FATAL_ERROR "CMakePresets.json has no test preset ${PRESET}")
