# The browser build (emscripten): index.html, index.js, index.wasm and index.data (the packed
# assets) in the build folder. Debian's header-only libraries are shared with the native
# build; only their folders are put on the include path, never /usr/include itself, whose C
# library headers are not the browser's.
set(web_include ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${web_include})
foreach(lib nlohmann stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "/usr/include/${lib} is missing: tools/web installs it")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${web_include}/${lib} SYMBOLIC)
endforeach()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${web_include})

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# A page has one thread and starts no programs.
add_compile_definitions(COOKGAME_NO_THREADS COOKGAME_NO_PROCESSES)
# No exception catching: the frame loop hands the page to the browser by unwinding out of main,
# and that unwind must not run the destructors of what the frames go on using. A throw stops
# the page with its message; the shipped scenes it could come from are checked by the native
# tests.

# The executable becomes the page: index.html from our shell, the assets packed beside it. It
# relinks when an asset or the shell changes.
function(cook_web_page target)
  set(shell ${CMAKE_SOURCE_DIR}/src/platform/web/shell.html)
  set(stamp ${CMAKE_BINARY_DIR}/assets.stamp)
  add_custom_command(OUTPUT ${stamp} COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${png_outputs} ${copy_outputs} VERBATIM)
  add_custom_target(${target}_assets_stamp DEPENDS ${stamp})
  add_dependencies(${target} ${target}_assets_stamp)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" LINK_DEPENDS "${stamp};${shell}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -lGL -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=ccall
    -sMINIFY_HTML=0
    --shell-file ${shell}
    "SHELL:--preload-file ${CMAKE_BINARY_DIR}/assets@/assets")
endfunction()

# The site: the page's files stamped with one version, the service worker that keeps them for
# offline play, the home-screen icons drawn from the title art, and precompressed copies of
# the large files. Which build outputs belong to it is said here, by pattern; the worker's
# cache list is made from what they match.
set(COOKGAME_SITE_PATTERNS index.html index.js index.wasm index.data manifest.webmanifest icons/*.png)
function(cook_web_site target)
  find_program(BROTLI brotli REQUIRED)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  set(icons ${CMAKE_BINARY_DIR}/icons/icon-192.png ${CMAKE_BINARY_DIR}/icons/icon-512.png
            ${CMAKE_BINARY_DIR}/icons/icon-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/art/make_icons.py ${CMAKE_BINARY_DIR}/icons
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/make_icons.py ${CMAKE_SOURCE_DIR}/assets/art/ui/title_logo.svg
    VERBATIM)
  set(stamp ${CMAKE_BINARY_DIR}/site.txt)
  add_custom_command(OUTPUT ${stamp}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web_site.py --dir ${CMAKE_BINARY_DIR}
            --src ${CMAKE_SOURCE_DIR} ${COOKGAME_SITE_PATTERNS}
    DEPENDS ${target} ${icons} ${CMAKE_SOURCE_DIR}/tools/web_site.py
            ${web}/sw.js ${web}/pwa.js ${web}/manifest.webmanifest
            ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/index.js
            ${CMAKE_BINARY_DIR}/index.wasm ${CMAKE_BINARY_DIR}/index.data
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS ${stamp})
endfunction()
