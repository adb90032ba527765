# The compiler cache: every build of the project (each preset, each checkout,
# the fresh root's checkout too) compiles through ccache into one folder on
# the machine, so that a build that another folder or another checkout has
# made already is mostly taken from the cache. Without ccache, or when the
# configuring user names a launcher of their own (-DCMAKE_CXX_COMPILER_LAUNCHER=...,
# empty for none, or the environment variable of that name), the compiler is
# called as it is.
#
# The settings go with each call (cmake -E env), so they hold whatever the
# caller's environment and wherever the checkout lies:
#   CCACHE_DIR       the folder, DRENCHWICK_CCACHE_DIR (/var/tmp/drenchwick-ccache
#                    unless the environment names another at the first configuration)
#   CCACHE_BASEDIR   the source root: paths below it (the sources, the build
#                    folders) are hashed relative to the build's folder, so two
#                    checkouts at different paths share their entries
#   CCACHE_NOHASHDIR the working folder is left out of the hash of a -g build;
#                    its debug information then names the folder that filled
#                    the entry
#   CCACHE_MAXSIZE   every preset's objects with their debug information,
#                    compressed, fit several times over
# A missing header or library still fails the build: ccache checks every
# header a cached entry read, and the link never goes through it.
# tools/steps.sh (compiler_cache_build) prints each build's hits and misses.
set(DRENCHWICK_CCACHE_DIR_DEFAULT /var/tmp/drenchwick-ccache)
if(DEFINED ENV{DRENCHWICK_CCACHE_DIR})
  set(DRENCHWICK_CCACHE_DIR_DEFAULT $ENV{DRENCHWICK_CCACHE_DIR})
endif()
set(DRENCHWICK_CCACHE_DIR ${DRENCHWICK_CCACHE_DIR_DEFAULT} CACHE PATH "the compiler cache's folder, shared by every build")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT DEFINED CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_DIR=${DRENCHWICK_CCACHE_DIR} CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
      CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=5G ${CCACHE_PROGRAM})
  message(STATUS "Compiler cache: ${CCACHE_PROGRAM}, in ${DRENCHWICK_CCACHE_DIR}")
elseif(NOT CCACHE_PROGRAM)
  message(STATUS "Compiler cache: none (no ccache found), the compiler is called as it is")
endif()
