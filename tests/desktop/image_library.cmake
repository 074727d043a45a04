# The image library is loaded only when a bitmap picture is read or a screenshot written: the
# game draws its SVGs itself. The title of the game's own content, with all its pictures and the
# window's icon, is shown without it; a room with only a colour behind it (colours.json), asked
# for a screenshot, loads it and writes the PNG. The dynamic loader tells each library it opens
# (LD_DEBUG=files).
#   cmake -DGAME=... -DCONTENT=... -DHERE=... -DWORK=... -P image_library.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# What the game and the loader said, one session of one frame with the extra arguments given.
function(session out content)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files
            ${GAME} --content ${content} --frames 1 --unpaced --window 640x400 --verbose
            ${ARGN}
    RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: the game ended with ${status}:\n${said}")
  endif()
  if(NOT said MATCHES "calling init: [^\n]*libSDL2-2")
    message(FATAL_ERROR "the loader told of no library: LD_DEBUG is not honoured here")
  endif()
  set(${out} "${said}" PARENT_SCOPE)
endfunction()

session(plain ${CONTENT})
if(NOT plain MATCHES "first frame on screen")
  message(FATAL_ERROR "the game did not tell its first frame:\n${plain}")
endif()
if(NOT plain MATCHES "[1-9][0-9]* pictures rasterised")
  message(FATAL_ERROR "the title drew no pictures:\n${plain}")
endif()
if(plain MATCHES "calling init: [^\n]*libSDL2_image")
  message(FATAL_ERROR "the title and its pictures loaded the image library")
endif()

set(shot "${WORK}/shot.png")
session(shooting ${HERE}/colours.json --screenshot 1:${shot})
if(NOT shooting MATCHES "calling init: [^\n]*libSDL2_image")
  message(FATAL_ERROR "a screenshot was written without the image library?\n${shooting}")
endif()
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "no screenshot written:\n${shooting}")
endif()
file(READ "${shot}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "the screenshot is no PNG (it begins ${signature})")
endif()
message(STATUS "no image library for the title and its pictures; loaded for a screenshot")
