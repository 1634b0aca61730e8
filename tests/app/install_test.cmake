# The program as a packager installs it: `cmake --install` of the build tree into a
# fresh prefix, then a short headless run of the installed program from there.
#   MODE=installed  the assets sit in <prefix>/share/<DATA_DIR>: found from <prefix>/bin
#   MODE=variable   the assets are moved away from the prefix: without the variable
#                   ASSET_ENV the start is refused, with it naming them the game runs
# Run as: cmake -DBUILD_DIR=... -DWORK_DIR=... -DDATA_DIR=... -DASSET_ENV=... -DMODE=... -P install_test.cmake
cmake_minimum_required(VERSION 3.20)

foreach(var BUILD_DIR WORK_DIR DATA_DIR ASSET_ENV MODE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_test: ${var} not given")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(game ${prefix}/bin/zandoo)
set(installed ${prefix}/share/${DATA_DIR})
set(frames 30)

# Runs the installed game headless with the asset variable set to `asset_dir`, or
# unset when it is empty; fails the test unless it exits with `expected`.
function(run_installed expected asset_dir)
  if(asset_dir)
    set(env_arg ${ASSET_ENV}=${asset_dir})
  else()
    set(env_arg --unset=${ASSET_ENV})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${env_arg}
            ${game} --headless --frames ${frames} --save-dir ${WORK_DIR}/save
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code
    ERROR_VARIABLE err)
  if(NOT code STREQUAL expected)
    message(FATAL_ERROR "install_test: the installed game exited with ${code}, not ${expected} "
                        "(${ASSET_ENV}='${asset_dir}'): ${err}")
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE code
  OUTPUT_QUIET
  ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "install_test: cmake --install failed: ${err}")
endif()
if(NOT EXISTS ${game} OR NOT EXISTS ${installed}/manifest.txt)
  message(FATAL_ERROR "install_test: the install holds no ${game} or no ${installed}/manifest.txt")
endif()
# Nothing beside the installed program may stand in for the installed folder.
if(EXISTS ${prefix}/bin/assets)
  message(FATAL_ERROR "install_test: ${prefix}/bin/assets should not be installed")
endif()

if(MODE STREQUAL "installed")
  run_installed(0 "")
elseif(MODE STREQUAL "variable")
  set(moved ${WORK_DIR}/elsewhere)
  file(RENAME ${installed} ${moved})
  run_installed(2 "")
  if(NOT last_err MATCHES "manifest\\.txt")
    message(FATAL_ERROR "install_test: the refusal does not name the manifest: ${last_err}")
  endif()
  run_installed(0 ${moved})
else()
  message(FATAL_ERROR "install_test: unknown MODE '${MODE}'")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
