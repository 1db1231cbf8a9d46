# The browser build (emcmake cmake): the game alone, as ghost-pairs.js / .wasm / .data and the
# page index.html, from the libraries tools/install-web-deps cross-built into GP_WEB_DEPS.

set(GP_WEB_DEPS "" CACHE PATH "Prefix of the cross-built libraries (tools/install-web-deps)")
set(GP_WEB_OUTPUT "${CMAKE_CURRENT_SOURCE_DIR}/build/web" CACHE PATH "Folder of the page")
if(NOT GP_WEB_DEPS OR NOT EXISTS "${GP_WEB_DEPS}/lib")
  message(FATAL_ERROR "GP_WEB_DEPS must name the prefix tools/install-web-deps built "
                      "(got '${GP_WEB_DEPS}'); `make web` passes it")
endif()

# The libraries as imported targets (SDL2::SDL2, SDL2_ttf::SDL2_ttf, …, ICU::uc), and the link
# options SDL's audio needs.
if(NOT EXISTS "${GP_WEB_DEPS}/web-deps.cmake")
  message(FATAL_ERROR "${GP_WEB_DEPS} has no web-deps.cmake: run tools/install-web-deps again")
endif()
include("${GP_WEB_DEPS}/web-deps.cmake")

# nlohmann's JSON is headers only: the host's copy, seen through a folder of its own so that no
# other host header comes into the cross build.
find_path(GP_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH REQUIRED)
set(GP_WEB_INCLUDE "${CMAKE_CURRENT_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${GP_WEB_INCLUDE}")
file(CREATE_LINK "${GP_JSON_INCLUDE}/nlohmann" "${GP_WEB_INCLUDE}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${GP_WEB_INCLUDE}")

# Exceptions in WebAssembly's own form (the routines and the JSON reader use them); -O2 for the
# frame time, over -Os's smaller code.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -O2)

set(GP_ICU_DATA "${GP_WEB_ICU_DATA}")
set(GP_WEB_SHELL "${CMAKE_CURRENT_SOURCE_DIR}/web/shell.html")

# Called once the game target exists.
function(gp_web_page target)
  # Linked in the build folder, then copied to the page's folder: the linked files stay where
  # the build looks for them, so a build with nothing changed links nothing.
  set(linked "${CMAKE_CURRENT_BINARY_DIR}/page")
  set_target_properties(${target} PROPERTIES SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${linked}")
  # One SHELL: item each, so that CMake does not fold the repeated flag into one.
  # Left out: the pictures' fetched SVG sources (assets/pictures), the card pictures' PNGs (a
  # phone's browser draws cards from their SVGs in icons/, at the size it shows them, and those
  # are smaller to download) and the music's WAV (the game finds music.ogg instead: a third less
  # to download).
  set(preload
    "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets"
    "SHELL:--exclude-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/pictures/*"
    "SHELL:--exclude-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/icons/*.png"
    "SHELL:--exclude-file ${CMAKE_CURRENT_SOURCE_DIR}/assets/sounds/music.wav"
    "SHELL:--preload-file ${GP_ICU_DATA}@/icu/icudt72l.dat")
  if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/web/WebAssets.cmake")
    include("${CMAKE_CURRENT_SOURCE_DIR}/web/WebAssets.cmake")
    gp_web_assets(${target} "${GP_WEB_OUTPUT}")
  else()
    # Until the subset fonts exist: the system's Latin faces where the font code looks for them.
    foreach(face Regular Bold Italic BoldItalic)
      set(file /usr/share/fonts/truetype/noto/NotoSans-${face}.ttf)
      list(APPEND preload "SHELL:--preload-file ${file}@${file}")
    endforeach()
  endif()
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${GP_WEB_SHELL}"
    ${preload}
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    # This emscripten's HTML minifier breaks the page.
    -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,addRunDependency,removeRunDependency")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${GP_WEB_SHELL} ${asset_files})
  # The page is index.html; the script, code and data keep the game's name.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory "${GP_WEB_OUTPUT}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${linked}/${target}.html"
            "${GP_WEB_OUTPUT}/index.html"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${linked}/${target}.js"
            "${linked}/${target}.wasm" "${linked}/${target}.data" "${GP_WEB_OUTPUT}/")
endfunction()
