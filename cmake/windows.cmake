# The Windows build's libraries and link rules (the windows preset, with
# cmake/windows-toolchain.cmake). tools/build-windows-libs.sh builds Debian's
# source packages once into a cache folder; this file runs it at configure
# time (quick when everything is cached) and gives the libraries the targets
# the other builds have:
#   FLTK::fltk, FLTK::gl   FLTK 1.3, static, with Windows' OpenGL
#   PkgConfig::SDL2        SDL2, static (game pads)
#   Windows::OpenAL        OpenAL Soft: OpenAL32.dll beside the program
#   Windows::Mpg123        libmpg123: libmpg123-0.dll beside the program
#   GTest::gtest(_main)    GoogleTest, found as an installed package
# (cmake/windowsGoogleTest.cmake runs each test program once, under Wine.)
#   DRENCHWICK_WINDOWS_DLLS         the two DLLs, for the build folder and the downloads
#   DRENCHWICK_WINDOWS_DLL_LICENCES their licences
set(windows_libs_file ${CMAKE_BINARY_DIR}/windows-libs.cmake)
execute_process(
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/build-windows-libs.sh ${windows_libs_file}
  RESULT_VARIABLE windows_libs_result)
if(NOT windows_libs_result EQUAL 0)
  message(FATAL_ERROR "tools/build-windows-libs.sh failed (${windows_libs_result})")
endif()
include(${windows_libs_file})
list(APPEND CMAKE_FIND_ROOT_PATH ${DRENCHWICK_WINDOWS_GTEST_PREFIX})

# The test programs under Wine see the build machine's folders on drive Z:;
# a path handed to one of them starts with this (empty in the other builds).
set(DRENCHWICK_HOST_PATH_PREFIX Z:)

# Every program carries the C++ and threads runtimes inside, so none needs a
# MinGW DLL; only the two LGPL libraries stay DLLs, linked through their
# import libraries by full path (a -l name would let -static pick other files).
add_link_options(-static)

set(fltk ${DRENCHWICK_WINDOWS_FLTK_PREFIX})
add_library(FLTK::fltk STATIC IMPORTED GLOBAL)
set_target_properties(FLTK::fltk PROPERTIES
  IMPORTED_LOCATION ${fltk}/lib/libfltk.a
  INTERFACE_INCLUDE_DIRECTORIES ${fltk}/include
  INTERFACE_LINK_LIBRARIES "comctl32;ws2_32;gdi32;ole32;uuid;comdlg32;winspool;user32;kernel32;shell32")
add_library(FLTK::gl STATIC IMPORTED GLOBAL)
set_target_properties(FLTK::gl PROPERTIES
  IMPORTED_LOCATION ${fltk}/lib/libfltk_gl.a
  INTERFACE_LINK_LIBRARIES "FLTK::fltk;opengl32;glu32")

set(sdl2 ${DRENCHWICK_WINDOWS_SDL2_PREFIX})
add_library(PkgConfig::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  IMPORTED_LOCATION ${sdl2}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${sdl2}/include/SDL2
  # Its programs have their own main.
  INTERFACE_COMPILE_DEFINITIONS SDL_MAIN_HANDLED
  INTERFACE_LINK_LIBRARIES
    "user32;gdi32;winmm;imm32;ole32;oleaut32;version;uuid;advapi32;setupapi;shell32")

set(openal ${DRENCHWICK_WINDOWS_OPENAL_PREFIX})
add_library(Windows::OpenAL SHARED IMPORTED GLOBAL)
set_target_properties(Windows::OpenAL PROPERTIES
  IMPORTED_LOCATION ${openal}/bin/OpenAL32.dll
  IMPORTED_IMPLIB ${openal}/lib/libOpenAL32.dll.a
  INTERFACE_INCLUDE_DIRECTORIES ${openal}/include)

set(mpg123 ${DRENCHWICK_WINDOWS_MPG123_PREFIX})
add_library(Windows::Mpg123 SHARED IMPORTED GLOBAL)
set_target_properties(Windows::Mpg123 PROPERTIES
  IMPORTED_LOCATION ${mpg123}/bin/libmpg123-0.dll
  IMPORTED_IMPLIB ${mpg123}/lib/libmpg123.dll.a
  INTERFACE_INCLUDE_DIRECTORIES ${mpg123}/include)

set(DRENCHWICK_WINDOWS_DLLS ${openal}/bin/OpenAL32.dll ${mpg123}/bin/libmpg123-0.dll)
set(DRENCHWICK_WINDOWS_DLL_LICENCES
  "${openal}/share/COPYING|OpenAL Soft"
  "${mpg123}/share/COPYING|libmpg123")

# The game in the build folder finds its DLLs beside it; tools/wine.sh gives
# the test programs in the folders below the same folder to search.
file(COPY ${DRENCHWICK_WINDOWS_DLLS} DESTINATION ${CMAKE_BINARY_DIR})
