# The Windows program, cross-built on Debian with MinGW-w64 (the windows
# preset). The POSIX-thread compilers are called by name: the default thread
# model of Debian's MinGW-w64 has no std::thread. The libraries are Debian's
# source packages built by tools/build-windows-libs.sh (cmake/windows.cmake),
# and ctest runs the test programs under Wine (tools/wine.sh).
#
# The same game/, engines and shell as the desktop's. Where Windows differs,
# a second file behind the same names: shell/platformWindows.cpp (the clock
# is timeGetTime with timeBeginPeriod(1), Sleep(1), and useParentConsole: the
# program has no console window, yet prints to the console it was started
# from), input/detectableAutoRepeatWindows.cpp, and the launcher's
# installationWindows.cpp, gameProcessWindows.cpp and mainWindows.cpp. Not in
# this build: the soak (its memory figures are POSIX's), the asset checks and
# script tests (the build machine's tools), the X11 window tests, and the
# Linux launcher's state folder and POSIX child.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Programs come from the build machine; libraries, headers and packages only
# from MinGW-w64's own folder and the prefixes that cmake/windows.cmake adds.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine.sh)
