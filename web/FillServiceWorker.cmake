cmake_minimum_required(VERSION 3.25)
# Writes OUTDIR/sw.js from the template web/sw.js: the list of the build's files in OUTDIR
# (everything but sw.js itself, the fonts fetched on demand under fonts/ and any page other than
# index.html) and, in the cache's name, a digest of their contents, so a changed build replaces
# the old cache.
# Run as: cmake -DTEMPLATE=web/sw.js -DOUTDIR=build/web -P web/FillServiceWorker.cmake
if(NOT TEMPLATE OR NOT OUTDIR)
  message(FATAL_ERROR "FillServiceWorker: give -DTEMPLATE=<sw.js template> -DOUTDIR=<build folder>")
endif()
get_filename_component(OUTDIR "${OUTDIR}" ABSOLUTE)
if(NOT EXISTS "${OUTDIR}/index.html")
  message(FATAL_ERROR "FillServiceWorker: ${OUTDIR} holds no index.html")
endif()
file(GLOB_RECURSE files RELATIVE "${OUTDIR}" "${OUTDIR}/*")
list(FILTER files EXCLUDE REGEX "^(sw\\.js|fonts/.*)$")
# The page is index.html; another .html beside it (the link's own output) is not served.
list(FILTER files EXCLUDE REGEX "^[^/]*\\.html$")
list(APPEND files index.html)
list(SORT files)
set(digests "")
set(list "")
foreach(f ${files})
  file(SHA256 "${OUTDIR}/${f}" hash)
  string(APPEND digests "${f} ${hash}\n")
  list(APPEND list "\"${f}\"")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 GP_BUILD_DIGEST)
list(JOIN list ", " joined)
set(GP_BUILD_FILES "[${joined}]")
configure_file("${TEMPLATE}" "${OUTDIR}/sw.js" @ONLY)
