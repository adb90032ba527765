# Included by tests/CMakeLists.txt after GoogleTest in the Windows build.
# A Wine process costs a second or more to start: each test program runs as
# one ctest test, all its cases in one process, rather than once per case
# (which gtest_discover_tests would also do at every build, to list them).
# Same arguments as GoogleTest's function; the properties go to that one test.
function(gtest_discover_tests target)
  cmake_parse_arguments(arg "" "WORKING_DIRECTORY;DISCOVERY_TIMEOUT" "PROPERTIES" ${ARGN})
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${target} COMMAND ${target} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  set_tests_properties(${target} PROPERTIES TIMEOUT 300 LABELS windows)
  if(arg_PROPERTIES)
    set_tests_properties(${target} PROPERTIES ${arg_PROPERTIES})
  endif()
endfunction()
