# The desktop's SDL2, SDL2_ttf, SDL2_mixer and SDL2_image, static, from the prefix
# tools/install-desktop-deps builds (tools/install-deps runs it): SDL2 loads each platform library
# only when it tries that driver, SDL2_mixer and SDL2_image carry only the formats the game reads
# (WAV and OGG; PNG and SVG). Their targets keep the names of the system's packages.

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
  message(FATAL_ERROR "The desktop's SDL2 libraries are not built in '${_gp_desktop_prefix}': "
                      "run tools/install-deps (`make deps`)")
endif()
include("${_gp_desktop_prefix}/desktop-deps.cmake")
