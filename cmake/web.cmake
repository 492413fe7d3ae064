# The browser build (emscripten): index.html, index.js, index.wasm and the asset packages
# (pk/*.pack) in the build folder. Debian's header-only libraries are shared with the native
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
# The link's own optimisation pass is for size: the code is a large share of the bytes before
# the menu. Compiling for size as well would save 13% more but makes the game's frame work
# some 40% slower.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz")
# A page has one thread and starts no programs.
add_compile_definitions(COOKGAME_NO_THREADS COOKGAME_NO_PROCESSES)
# No exception catching: the frame loop hands the page to the browser by unwinding out of main,
# and that unwind must not run the destructors of what the frames go on using. A throw stops
# the page with its message; the shipped scenes it could come from are checked by the native
# tests.

# The executable becomes the page in a folder of its own that holds only the site (index.html
# from our shell, index.js, index.wasm and the assets in packages beside them, pk/): site/
# is what is served to players. test-site/ is the same game with the switches the end-to-end
# test drives (the trace, the bot, window.cookgame), which a shared link must never reach.
# Both relink when an asset, the shell or their scripts change.
function(cook_web_page target)
  set(stamp ${CMAKE_BINARY_DIR}/assets.stamp)
  add_custom_command(OUTPUT ${stamp} COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${png_outputs} ${copy_outputs} VERBATIM)
  add_custom_target(${target}_assets_stamp DEPENDS ${stamp})
  # The assets are made by cook_assets first: were the stamp's target to make them too, the two
  # would write the same files at once.
  add_dependencies(${target}_assets_stamp cook_assets)
  # The assets in packages: the shell before the game starts, each recipe with its loading
  # screen, the rest in the background (tools/web_packages.py says what goes where).
  set(pk ${CMAKE_BINARY_DIR}/packages)
  add_custom_command(OUTPUT ${pk}/manifest.js
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web_packages.py --assets ${CMAKE_BINARY_DIR}/assets --out ${pk}
            --scenes ${COOKGAME_RECIPE_SCENES} --menu-scenes ${COOKGAME_MENU_SCENES}
            --selection-scene ${COOKGAME_SELECTION_SCENE}
    DEPENDS ${stamp} ${CMAKE_SOURCE_DIR}/tools/web_packages.py VERBATIM)
  add_custom_target(${target}_packages DEPENDS ${pk}/manifest.js)
  add_dependencies(${target}_packages ${target}_assets_stamp)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(libs ${target} LINK_LIBRARIES)
  add_executable(${target}_test_page ${srcs})
  target_link_libraries(${target}_test_page PRIVATE ${libs})
  foreach(page ${target} ${target}_test_page)
    add_dependencies(${page} ${target}_packages)
  endforeach()
  cook_web_site(${target} site)
  cook_web_site(${target}_test_page test-site ${CMAKE_SOURCE_DIR}/src/platform/web/test_hooks.js)
endfunction()

# Build indices of the recipe scenes (a package each) and of the menu and the selection.
set(COOKGAME_RECIPE_SCENES 2,3,4,5)
set(COOKGAME_MENU_SCENES 0,1)
# The selection's own pictures come after the menu's first frame, in a package of their own.
set(COOKGAME_SELECTION_SCENE 1)

function(cook_web_site target folder)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  set(scripts ${CMAKE_BINARY_DIR}/packages/manifest.js ${web}/packages.js ${web}/page_storage.js
              ${web}/early_context.js ${ARGN})
  set(pre_js)
  foreach(js ${scripts})
    list(APPEND pre_js "SHELL:--pre-js ${js}")
  endforeach()
  list(JOIN scripts ";" script_deps)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${folder}
    LINK_DEPENDS "${web}/shell.html;${script_deps}")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -lGL -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=1
    -sEXPORTED_RUNTIME_METHODS=ccall
    -sMINIFY_HTML=0
    --shell-file ${web}/shell.html
    ${pre_js})
  cook_web_offline(${target} ${folder})
endfunction()

# The site: the page's files stamped with one version, the service worker that keeps them for
# offline play, the home-screen icons drawn from the title art, and precompressed copies of
# the large files. Which build outputs belong to it is said here, by pattern; the worker's
# cache list is made from what they match.
set(COOKGAME_SITE_PATTERNS index.html index.js index.wasm pk/*.pack manifest.webmanifest icons/*.png)
function(cook_web_offline target folder)
  find_program(BROTLI brotli REQUIRED)
  set(web ${CMAKE_SOURCE_DIR}/src/platform/web)
  set(dir ${CMAKE_BINARY_DIR}/${folder})
  set(icons ${dir}/icons/icon-192.png ${dir}/icons/icon-512.png ${dir}/icons/icon-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/art/make_icons.py ${dir}/icons
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/art/make_icons.py ${CMAKE_SOURCE_DIR}/assets/art/ui/title_logo.svg
    VERBATIM)
  set(stamp ${dir}.meta/site.txt)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}/pk
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/packages ${dir}/pk
    COMMAND ${CMAKE_COMMAND} -E rm -f ${dir}/pk/manifest.js
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web_site.py --dir ${dir}
            --src ${CMAKE_SOURCE_DIR} ${COOKGAME_SITE_PATTERNS}
    DEPENDS ${target} ${icons} ${CMAKE_SOURCE_DIR}/tools/web_site.py
            ${web}/sw.js ${web}/pwa.js ${web}/manifest.webmanifest
            ${dir}/index.html ${dir}/index.js ${dir}/index.wasm ${CMAKE_BINARY_DIR}/packages/manifest.js
    VERBATIM)
  add_custom_target(${target}_site ALL DEPENDS ${stamp})
endfunction()
