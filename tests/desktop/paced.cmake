# Runs the desktop game at the room speed (60 frames a second) for FRAMES frames and checks
# that it took about FRAMES / 60 seconds of real time: the game neither races with the display
# nor falls behind.
#   cmake -DGAME=... -DCONTENT=... -DFRAMES=... -P paced.cmake
execute_process(COMMAND "${GAME}" --content "${CONTENT}" --frames "${FRAMES}" --window 640x400 --verbose
                ERROR_VARIABLE said RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game failed (${rc}): ${said}")
endif()
if(NOT said MATCHES "([0-9]+) frames in ([0-9.]+) s")
  message(FATAL_ERROR "no timing in: ${said}")
endif()
set(frames "${CMAKE_MATCH_1}")
set(seconds "${CMAKE_MATCH_2}")
math(EXPR expected_ms "${FRAMES} * 1000 / 60")
string(REGEX REPLACE "^([0-9]+)\\.([0-9][0-9][0-9]).*" "\\1\\2" ms "${seconds}")
math(EXPR ms "${ms} + 0")
math(EXPR low "${expected_ms} * 95 / 100")
math(EXPR high "${expected_ms} * 135 / 100")
message(STATUS "${frames} frames in ${ms} ms (expected ${expected_ms} ms)")
if(NOT frames EQUAL FRAMES)
  message(FATAL_ERROR "ran ${frames} frames, not ${FRAMES}")
endif()
if(ms LESS low OR ms GREATER high)
  message(FATAL_ERROR "${FRAMES} frames took ${ms} ms, not about ${expected_ms} ms")
endif()
