# libmpg123 built for WebAssembly from Debian's source package by
# tools/build-mpg123-wasm.sh, which configure runs once: a finished
# installation in the build folder is used as it is.
#   Mpg123::mpg123       the static decoder library and its header
#   MPG123_WASM_COPYING  its licence, which the site carries beside it
set(MPG123_WASM_PREFIX ${CMAKE_BINARY_DIR}/mpg123 CACHE PATH
  "where tools/build-mpg123-wasm.sh installs libmpg123 for WebAssembly")
if(NOT EXISTS ${MPG123_WASM_PREFIX}/lib/libmpg123.a)
  message(STATUS "Building libmpg123 for WebAssembly into ${MPG123_WASM_PREFIX} (a few minutes)")
  execute_process(
    COMMAND bash ${CMAKE_SOURCE_DIR}/tools/build-mpg123-wasm.sh ${MPG123_WASM_PREFIX}
    RESULT_VARIABLE mpg123_result)
  if(NOT mpg123_result EQUAL 0)
    message(FATAL_ERROR "tools/build-mpg123-wasm.sh failed (${mpg123_result})")
  endif()
endif()

add_library(Mpg123::mpg123 STATIC IMPORTED GLOBAL)
set_target_properties(Mpg123::mpg123 PROPERTIES
  IMPORTED_LOCATION ${MPG123_WASM_PREFIX}/lib/libmpg123.a
  INTERFACE_INCLUDE_DIRECTORIES ${MPG123_WASM_PREFIX}/include)
set(MPG123_WASM_COPYING ${MPG123_WASM_PREFIX}/share/COPYING CACHE INTERNAL "libmpg123's licence")
