# Runs the replay driver on the same content and script as a desktop session and checks that
# the desktop wrote the same trace: the front end (its frame loop, the parental gate) changes
# nothing the game does.
#   cmake -DSIM=... -DCONTENT=... -DSCRIPT=... -DFRAMES=... [-DROOM=...] -DDESKTOP_TRACE=... -P same_trace.cmake
set(args --content "${CONTENT}" --script "${SCRIPT}" --frames "${FRAMES}")
if(ROOM)
  list(APPEND args --room "${ROOM}")
endif()
execute_process(COMMAND "${SIM}" ${args} OUTPUT_VARIABLE replay RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay driver failed: ${rc}")
endif()
file(READ "${DESKTOP_TRACE}" desktop)
if(NOT desktop STREQUAL replay)
  file(WRITE "${DESKTOP_TRACE}.replay" "${replay}")
  message(FATAL_ERROR "the desktop's trace ${DESKTOP_TRACE} differs from the replay driver's "
                      "(${DESKTOP_TRACE}.replay)")
endif()
string(REGEX MATCHALL "\n" lines "${desktop}")
list(LENGTH lines count)
if(count LESS 5)
  message(FATAL_ERROR "the trace holds only ${count} lines: the session did not run")
endif()
message(STATUS "the same ${count} trace lines")
