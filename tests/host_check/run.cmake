# Configures the host check project with one value of TB_STORE_HOST and checks the outcome.
#   cmake -DHOST=<value> -DEXPECT=accept|refuse -DWORK=<scratch dir> -DGENERATOR=<gen> -P run.cmake
# A refused value must stop the configure step with the check's message; an accepted one must
# configure cleanly and be the host the project then uses.
if(NOT EXPECT MATCHES "^(accept|refuse)$")
  message(FATAL_ERROR "EXPECT must be accept or refuse")
endif()
file(REMOVE_RECURSE "${WORK}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -G "${GENERATOR}" -S "${CMAKE_CURRENT_LIST_DIR}" -B "${WORK}"
          "-DTB_STORE_HOST=${HOST}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
file(REMOVE_RECURSE "${WORK}")
set(message "TB_STORE_HOST must be a bare host name")
if(EXPECT STREQUAL "refuse")
  if(status EQUAL 0)
    message(FATAL_ERROR "'${HOST}' was accepted:\n${out}")
  endif()
  string(FIND "${err}" "${message}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${HOST}' failed, but not with the host check's message:\n${err}")
  endif()
else()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "'${HOST}' was refused:\n${err}")
  endif()
  string(FIND "${out}" "store host: ${HOST}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${HOST}' configured, but the project did not use it:\n${out}")
  endif()
endif()
