# Puts the page together: its own files, the engine, the module for other
# pages, and the same module as a plain script (sprintova.js) for the page
# itself, since a browser runs no module of a page opened from a folder.
# The service worker's cache is named after what it holds, so that a new
# page replaces the old one once it is served.
#   cmake -DSOURCE=web -DENGINE=.../sprintova-engine.js -DOUTPUT=dir -DVERSION=x -P assemble.cmake
file(REMOVE_RECURSE ${OUTPUT})
file(GLOB page ${SOURCE}/page/*)
file(COPY ${page} ${ENGINE} ${SOURCE}/sprintova.mjs DESTINATION ${OUTPUT})

file(READ ${SOURCE}/sprintova.mjs module)
string(REGEX REPLACE "\nexport {" "\nglobalThis.Sprintova = {" script "${module}")
string(REPLACE "import.meta.url" "globalThis.location.href" script "${script}")
file(WRITE ${OUTPUT}/sprintova.js "// Made from sprintova.mjs: the same module as a plain script.\n(() => {\n${script}})();\n")

file(GLOB served RELATIVE ${OUTPUT} ${OUTPUT}/*)
list(REMOVE_ITEM served service-worker.js sprintova.mjs)
list(SORT served)
set(contents "")
foreach(file ${served})
  file(SHA256 ${OUTPUT}/${file} hash)
  string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 cache "${contents}")
string(SUBSTRING ${cache} 0 12 cache)
list(TRANSFORM served PREPEND "'./")
list(TRANSFORM served APPEND "'")
list(JOIN served ", " files)
file(READ ${OUTPUT}/service-worker.js worker)
string(REPLACE "@CACHE@" "sprintova-${VERSION}-${cache}" worker "${worker}")
string(REPLACE "@FILES@" "${files}" worker "${worker}")
file(WRITE ${OUTPUT}/service-worker.js "${worker}")
