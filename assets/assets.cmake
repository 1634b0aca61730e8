# Builds the game's assets from the text sources under assets/ into ZANDOO_ASSET_OUT.
# The work is done by tools/assets/build_assets.py, which remakes only what changed;
# this file only tells the build when to call it. The sounds and the music are made
# by the synthesiser (tools/synth/synth.cmake), which the build makes first.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ZANDOO_RSVG_CONVERT rsvg-convert)
if(NOT ZANDOO_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin")
endif()

file(GLOB_RECURSE ZANDOO_ASSET_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/assets/*
  ${CMAKE_SOURCE_DIR}/tools/*)
# Python's byte-code caches change whenever a generator runs; they are no source.
list(FILTER ZANDOO_ASSET_SOURCES EXCLUDE REGEX "/__pycache__/|\\.pyc$")

set(ZANDOO_ASSET_MANIFEST ${ZANDOO_ASSET_OUT}/manifest.txt)
add_custom_command(
  OUTPUT ${ZANDOO_ASSET_MANIFEST}
  COMMAND ${CMAKE_COMMAND} -E env PYTHONDONTWRITEBYTECODE=1
          ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/assets/build_assets.py
          --out ${ZANDOO_ASSET_OUT} --synth $<TARGET_FILE:zandoo_synth>
          --rsvg ${ZANDOO_RSVG_CONVERT}
          --assets ${CMAKE_SOURCE_DIR}/assets
  DEPENDS ${ZANDOO_ASSET_SOURCES} zandoo_synth
  COMMENT "Building assets into ${ZANDOO_ASSET_OUT}"
  VERBATIM)
add_custom_target(zandoo_assets ALL DEPENDS ${ZANDOO_ASSET_MANIFEST})
