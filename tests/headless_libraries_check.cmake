# A headless run of the game loads none of the window and sound stack: SDL (and with it X11,
# Wayland, PulseAudio and ALSA) is loaded only when a window or a sound device opens. The dynamic
# loader lists every library it loads when LD_DEBUG=files.
#   cmake -DGAME=.../knucklelane -DSCRIPT=scenario.kls -P headless_libraries_check.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files
                        ${GAME} --headless --script ${SCRIPT} --scene SampleTiming
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE loaded)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the headless game failed (${status}):\n${out}${loaded}")
endif()
if(NOT loaded MATCHES "file=libc\\.so")
  message(FATAL_ERROR "the dynamic loader listed no libraries; LD_DEBUG is not supported here")
endif()
foreach(library IN ITEMS libSDL2 libX11 libwayland libpulse libasound libGL)
  if(loaded MATCHES "file=(${library}[^ ]*)")
    message(FATAL_ERROR "a headless run loaded ${CMAKE_MATCH_1}")
  endif()
endforeach()
message(STATUS "a headless run loads no window or sound library")
