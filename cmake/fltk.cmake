# FLTK 1.3 as Debian's libfltk1.3-dev ships it, found through fltk-config.
# CMake's FindFLTK loads FLTK's exported targets, and those refuse to load
# without the fluid designer, which the game never uses and a fresh machine
# does not have.
#   FLTK::fltk  the toolkit and X11
#   FLTK::gl    the toolkit's OpenGL window as well
find_program(FLTK_CONFIG fltk-config REQUIRED)
execute_process(COMMAND ${FLTK_CONFIG} --includedir
  OUTPUT_VARIABLE fltk_include_dir OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
find_library(FLTK_LIBRARY fltk REQUIRED)
find_library(FLTK_GL_LIBRARY fltk_gl REQUIRED)
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED)

add_library(FLTK::fltk INTERFACE IMPORTED GLOBAL)
target_include_directories(FLTK::fltk SYSTEM INTERFACE ${fltk_include_dir} ${X11_INCLUDE_DIR})
target_link_libraries(FLTK::fltk INTERFACE ${FLTK_LIBRARY} X11::X11)

add_library(FLTK::gl INTERFACE IMPORTED GLOBAL)
target_link_libraries(FLTK::gl INTERFACE ${FLTK_GL_LIBRARY} FLTK::fltk OpenGL::GL)
