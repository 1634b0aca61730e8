# The browser build's libraries, from the prefix tools/web/toolchain.sh fills: the
# same targets the desktop build takes from pkg-config and find_package, so that
# the engine and the game link them alike.
set(ZANDOO_WEB_PREFIX "" CACHE PATH "The prefix of the browser's SDL libraries (tools/web/toolchain.sh prints it)")
if(NOT ZANDOO_WEB_PREFIX OR NOT EXISTS ${ZANDOO_WEB_PREFIX}/lib/libSDL2.a)
  message(FATAL_ERROR "ZANDOO_WEB_PREFIX: no SDL2 built for the browser in '${ZANDOO_WEB_PREFIX}'; run tools/web/toolchain.sh")
endif()
if(NOT ZANDOO_PREBUILT_ASSETS)
  message(FATAL_ERROR "the browser build packs assets a desktop build made: give ZANDOO_PREBUILT_ASSETS")
endif()

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${ZANDOO_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${ZANDOO_WEB_PREFIX}/lib/libSDL2_ttf.a ${ZANDOO_WEB_PREFIX}/lib/libfreetype.a
  ${ZANDOO_WEB_PREFIX}/lib/libSDL2_mixer.a ${ZANDOO_WEB_PREFIX}/lib/libSDL2_image.a
  ${ZANDOO_WEB_PREFIX}/lib/libSDL2.a)
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE ${ZANDOO_WEB_PREFIX}/include)
target_link_libraries(ZLIB::ZLIB INTERFACE ${ZANDOO_WEB_PREFIX}/lib/libz.a)

# The game reports refusals by throwing: exceptions on, in every file and at the link.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(ZANDOO_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ZANDOO_WEB_ASSETS ${CMAKE_BINARY_DIR}/page_assets)

# The page's assets: the build's, with the music as Ogg (pack_assets.py).
function(zandoo_web_page target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  # The stamp changes only when a file of the folder did: then the link packs the data again.
  set(stamp ${CMAKE_BINARY_DIR}/page_assets.stamp)
  add_custom_target(zandoo_page_assets
    COMMAND Python3::Interpreter ${ZANDOO_WEB_DIR}/pack_assets.py ${ZANDOO_ASSET_SOURCE} ${ZANDOO_WEB_ASSETS} ${stamp}
    BYPRODUCTS ${stamp}
    COMMENT "Packing the page's assets"
    VERBATIM)
  add_dependencies(${target} zandoo_page_assets)
  # The page is index.html, with index.js, index.wasm and index.data beside it.
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX .html)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${ZANDOO_WEB_DIR}/shell.html ${ZANDOO_WEB_DIR}/page.js ${ZANDOO_WEB_DIR}/library.js ${stamp})
  target_link_options(${target} PRIVATE
    --shell-file ${ZANDOO_WEB_DIR}/shell.html
    --pre-js ${ZANDOO_WEB_DIR}/page.js
    "SHELL:--preload-file ${ZANDOO_WEB_ASSETS}@/assets"
    "SHELL:--exclude-file *.from"
    -lidbfs.js
    -sENVIRONMENT=web
    -sMINIFY_HTML=0  # the minifier emcc would call is no Debian package
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=128MB
    --js-library ${ZANDOO_WEB_DIR}/library.js
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\"]"
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_zandoo_page_back\",\"_zandoo_page_focus\"]")
endfunction()
