# Installs the built game into a scratch prefix and runs a scenario there, then runs it again with
# the installed assets moved away: it must fail and name the installed place, which shows that it
# takes its assets from where it is installed and nothing from the source tree.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DGAME=bin/knucklelane -DASSETS=share/knucklelane/assets
#         -DSCRIPT=scenario.kls -P install_check.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${err}")
endif()

set(run ${PREFIX}/${GAME} --headless --script ${SCRIPT} --scene SampleTiming)
execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${status}):\n${out}${err}")
endif()

file(RENAME ${PREFIX}/${ASSETS} ${PREFIX}/${ASSETS}.moved)
execute_process(COMMAND ${run} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "the installed game ran without its installed assets:\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${PREFIX}/${ASSETS}")
  message(FATAL_ERROR "without its assets the game did not name ${PREFIX}/${ASSETS}:\n${out}${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "the installed game ran on its installed assets")
