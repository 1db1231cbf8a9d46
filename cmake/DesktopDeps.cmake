# The desktop's SDL2, SDL2_ttf, SDL2_mixer and SDL2_image, in one of two kinds (GP_DEPS):
#
#   system  the system's shared libraries (Debian's libsdl2-*-dev), found through their CMake
#           config files or else pkg-config: what a distribution package links, with the
#           distribution's security updates.
#   lean    static builds from Debian's sources (tools/install-desktop-deps, `make play
#           DEPS=lean`): SDL2 loads each platform library only when it tries that driver,
#           SDL2_mixer and SDL2_image carry only the formats the game reads (WAV and OGG; PNG and
#           SVG). A smaller process with far fewer libraries (docs/PERFORMANCE.md).
#
# Either way the targets keep the names of the system's packages.

set(GP_DEPS "system" CACHE STRING "The desktop's SDL2 libraries: system (shared) or lean (static, tools/install-desktop-deps)")
set_property(CACHE GP_DEPS PROPERTY STRINGS system lean)
if(NOT GP_DEPS MATCHES "^(system|lean)$")
  message(FATAL_ERROR "GP_DEPS is '${GP_DEPS}': it is either system or lean")
endif()

if(GP_DEPS STREQUAL "system")
  # pkg-config names, for systems whose packages carry no CMake config.
  set(_gp_pc_sdl2 sdl2)
  set(_gp_pc_sdl2_ttf SDL2_ttf)
  set(_gp_pc_sdl2_mixer SDL2_mixer)
  set(_gp_pc_sdl2_image SDL2_image)
  foreach(lib SDL2 SDL2_ttf SDL2_mixer SDL2_image)
    find_package(${lib} CONFIG QUIET)
    if(NOT TARGET ${lib}::${lib})
      find_package(PkgConfig REQUIRED)
      string(TOLOWER ${lib} _gp_key)
      pkg_check_modules(_gp_${_gp_key} REQUIRED IMPORTED_TARGET GLOBAL ${_gp_pc_${_gp_key}})
      add_library(${lib}::${lib} INTERFACE IMPORTED GLOBAL)
      target_link_libraries(${lib}::${lib} INTERFACE PkgConfig::_gp_${_gp_key})
    endif()
  endforeach()
  message(STATUS "SDL2 libraries: the system's")
  return()
endif()

set(GP_DESKTOP_DEPS "" CACHE PATH
    "Prefix of SDL2, SDL2_ttf, SDL2_mixer and SDL2_image built by tools/install-desktop-deps (empty: the one its recipe names)")
set(_gp_desktop_deps_script "${CMAKE_CURRENT_SOURCE_DIR}/tools/install-desktop-deps")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_gp_desktop_deps_script}" "${CMAKE_CURRENT_SOURCE_DIR}/tools/lib/debian-sources.bash")
if(GP_DESKTOP_DEPS)
  set(_gp_desktop_prefix "${GP_DESKTOP_DEPS}")
else()
  execute_process(COMMAND "${_gp_desktop_deps_script}" --print-prefix
                  OUTPUT_VARIABLE _gp_desktop_prefix ERROR_VARIABLE _gp_desktop_error
                  RESULT_VARIABLE _gp_desktop_rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _gp_desktop_rc EQUAL 0)
    message(FATAL_ERROR "tools/install-desktop-deps --print-prefix failed: ${_gp_desktop_error}")
  endif()
endif()
if(NOT EXISTS "${_gp_desktop_prefix}/.complete" OR NOT EXISTS "${_gp_desktop_prefix}/desktop-deps.cmake")
  message(FATAL_ERROR "The desktop's lean SDL2 libraries are not built in '${_gp_desktop_prefix}': "
                      "run tools/install-deps --lean (`make deps DEPS=lean`)")
endif()
include("${_gp_desktop_prefix}/desktop-deps.cmake")
message(STATUS "SDL2 libraries: lean, from ${_gp_desktop_prefix}")
