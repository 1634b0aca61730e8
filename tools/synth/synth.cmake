# The synthesiser that turns the recipes under assets/audio/ into WAV files at build
# time, and checks that a music loop joins without a click. It is a build tool: it is
# built optimised whatever the build type, so that making every effect and music loop
# stays a matter of seconds even in a Debug tree (unoptimised, it takes three times as long).
find_package(Threads REQUIRED)
set(ZANDOO_SYNTH_DIR ${CMAKE_CURRENT_LIST_DIR})
add_executable(zandoo_synth
  ${ZANDOO_SYNTH_DIR}/main.cpp
  ${ZANDOO_SYNTH_DIR}/recipe.cpp
  ${ZANDOO_SYNTH_DIR}/render.cpp
  ${ZANDOO_SYNTH_DIR}/analysis.cpp
  ${ZANDOO_SYNTH_DIR}/wav.cpp)
target_include_directories(zandoo_synth PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_features(zandoo_synth PRIVATE cxx_std_20)
target_compile_options(zandoo_synth PRIVATE ${ZANDOO_WARNINGS} -O2)
target_link_libraries(zandoo_synth PRIVATE Threads::Threads)
