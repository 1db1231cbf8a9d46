# The web build's fonts and page files.
#
#   include(web/WebAssets.cmake)
#   gp_web_assets(<target> <outdir>)
#
# for the game's executable <target>, whose index.html, .js, .wasm and .data land in <outdir>:
#   - subsets the fonts to the characters the game's texts use (tools/web/subset-fonts, again
#     only when a dictionary, the language list, a source file it reads or the script changed):
#     the Latin faces, the emoji and the CJK language names into a folder the link preloads as
#     /fonts/ (FontAsset::WEB_FONT_DIR); the CJK faces into <outdir>/fonts/, fetched by the page
#     only for a player who chooses such a language (web/fonts.js);
#   - adds to the target's link: --preload-file <fonts folder>@/fonts and --js-library
#     web/fonts.js (nothing else of the link is touched; the fonts folder is also in the
#     variable GP_WEB_FONT_PRELOAD of the caller's scope, for reference);
#   - copies manifest.webmanifest, a11y.js (the accessible mirror) and icons/ into <outdir>;
#   - after each link of <target>, as its last step, writes <outdir>/sw.js from web/sw.js with
#     the list and the digest of the files then in <outdir>.

function(gp_web_assets target outdir)
  # This file's folder (web/), also when the file is included inside a function.
  set(GP_WEB_SOURCE_DIR "${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
  get_filename_component(root "${GP_WEB_SOURCE_DIR}" DIRECTORY)
  set(script "${root}/tools/web/subset-fonts")
  set(preload "${CMAKE_CURRENT_BINARY_DIR}/web-fonts")
  set(fetched "${outdir}/fonts")

  # What the subsetter reads: the texts, the language list and the code's own texts.
  file(GLOB dictionaries CONFIGURE_DEPENDS "${root}/assets/Languages/*.json")
  file(GLOB_RECURSE code_texts CONFIGURE_DEPENDS
    "${root}/app/*.cpp" "${root}/app/*.h" "${root}/screens/*.cpp" "${root}/screens/*.h"
    "${root}/services/*.cpp" "${root}/services/*.h" "${root}/shell/*.cpp" "${root}/shell/*.h"
    "${root}/gameplay/*.cpp" "${root}/gameplay/*.h"
    "${root}/localisation/*.cpp" "${root}/localisation/*.h")

  set(preloaded)
  foreach(name NotoSans-Regular.ttf NotoSans-Bold.ttf NotoSans-Italic.ttf NotoSans-BoldItalic.ttf
               NotoColorEmoji.ttf NotoSansCJK-Names.otf)
    list(APPEND preloaded "${preload}/${name}")
  endforeach()
  set(cjk)
  foreach(face 0 1 2 3)
    list(APPEND cjk "${fetched}/NotoSansCJK-Regular-${face}.otf"
                    "${fetched}/NotoSansCJK-Bold-${face}.otf")
  endforeach()

  add_custom_command(OUTPUT ${preloaded} ${cjk}
    COMMAND "${script}" "${preload}" --root "${root}" --only latin,emoji,names
    COMMAND "${script}" "${fetched}" --root "${root}" --only cjk
    DEPENDS "${script}" ${dictionaries} "${root}/assets/Languages.json" ${code_texts}
    COMMENT "Subsetting the fonts to the game's texts"
    VERBATIM)

  set(page)
  foreach(file manifest.webmanifest a11y.js icons/icon-192.png icons/icon-512.png
               icons/apple-touch-icon-180.png icons/favicon-32.png)
    add_custom_command(OUTPUT "${outdir}/${file}"
      COMMAND ${CMAKE_COMMAND} -E copy_if_different "${GP_WEB_SOURCE_DIR}/${file}"
              "${outdir}/${file}"
      DEPENDS "${GP_WEB_SOURCE_DIR}/${file}"
      VERBATIM)
    list(APPEND page "${outdir}/${file}")
  endforeach()

  add_custom_target(${target}-web-assets DEPENDS ${preloaded} ${cjk} ${page})
  add_dependencies(${target} ${target}-web-assets)

  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${preload}@/fonts"
    "SHELL:--js-library ${GP_WEB_SOURCE_DIR}/fonts.js")
  # A changed font or fonts.js links the game again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${preloaded}
               "${GP_WEB_SOURCE_DIR}/fonts.js")

  # A changed page file links again too, so the service worker's list and digest follow it.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page})
  set(GP_WEB_FONT_PRELOAD "${preload}" PARENT_SCOPE)
  # The service worker is written after every other step of the link, including those added to
  # the target after this call (renaming the page to index.html, say): at the end of the folder.
  cmake_language(EVAL CODE
    "cmake_language(DEFER CALL _gp_web_service_worker [[${target}]] [[${outdir}]]
                    [[${GP_WEB_SOURCE_DIR}]])")
endfunction()

function(_gp_web_service_worker target outdir webdir)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${webdir}/sw.js -DOUTDIR=${outdir}
            -P "${webdir}/FillServiceWorker.cmake"
    COMMENT "Writing the service worker's list of the build's files"
    VERBATIM)
endfunction()
