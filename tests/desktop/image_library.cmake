# The image library is loaded only once a picture is read or a screenshot written. A game whose
# room has only a colour behind it (colours.json) draws its first frame without it; asked for a
# screenshot, it loads it and writes the PNG. The dynamic loader tells each library it opens
# (LD_DEBUG=files), in order with the game's own lines.
#
# The window's icon is an SVG, rasterised once the first frame is on screen, and SVGs are
# rasterised by the image library for now (svg_picture.cpp): with SVG_BY_IMAGE_LIBRARY on, the
# library may come after the first frame; off (once the game rasterises SVGs itself), a session
# with no pictures and no screenshot must not load it at all.
#   cmake -DGAME=... -DHERE=... -DWORK=... -DSVG_BY_IMAGE_LIBRARY=ON|OFF -P image_library.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# What the game and the loader said, one session of one frame with the extra arguments given.
function(session out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files
            ${GAME} --content ${HERE}/colours.json --frames 1 --unpaced --window 640x400 --verbose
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

session(plain)
string(FIND "${plain}" "first frame on screen" shown)
if(shown EQUAL -1)
  message(FATAL_ERROR "the game did not tell its first frame:\n${plain}")
endif()
string(SUBSTRING "${plain}" 0 ${shown} before_shown)
if(before_shown MATCHES "calling init: [^\n]*libSDL2_image")
  message(FATAL_ERROR "a room with no pictures loaded the image library before its first frame")
endif()
if(NOT SVG_BY_IMAGE_LIBRARY AND plain MATCHES "calling init: [^\n]*libSDL2_image")
  message(FATAL_ERROR "a session with no pictures and no screenshot loaded the image library")
endif()

set(shot "${WORK}/shot.png")
session(shooting --screenshot 1:${shot})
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
message(STATUS "no image library before the first frame; loaded for a screenshot")
