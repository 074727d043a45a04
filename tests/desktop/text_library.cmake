# The text library is loaded only once text is wanted: a session with no parental gate never
# loads it; one that asks for the gate does. The dynamic loader tells each library it opens
# (LD_DEBUG=files).
#   cmake -DGAME=... -DCONTENT=... -DHERE=... -P text_library.cmake
function(libraries_opened out script room)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files
            ${GAME} --content ${CONTENT} --script ${HERE}/${script} --frames 140 --unpaced
            --window 640x400 --room ${room}
    RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${script}: the game ended with ${status}:\n${said}")
  endif()
  string(REGEX MATCHALL "calling init: [^\n]+" inits "${said}")
  set(${out} "${inits}" PARENT_SCOPE)
endfunction()

libraries_opened(plain session.script rm_title)
if(plain STREQUAL "")
  message(FATAL_ERROR "the loader told of no library: LD_DEBUG is not honoured here")
endif()
if(plain MATCHES "libSDL2_ttf")
  message(FATAL_ERROR "a session without the gate loaded the text library")
endif()
libraries_opened(gated gate.script rm_menu_01)
if(NOT gated MATCHES "libSDL2_ttf")
  message(FATAL_ERROR "a session with the gate did not load the text library")
endif()
message(STATUS "no text library without the gate; loaded with it")
