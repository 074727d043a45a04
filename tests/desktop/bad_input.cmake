# What the desktop game does with inputs that are not what they should be: a folder or an endless
# device as its script or content, a frame count past the last frame, an Ad event nested far too
# deep, a trace to a full disk. Each stops the game at once with a message and a status, never a
# hang, a crash or a silent success; a script that starts with a byte-order mark plays.
#   cmake -DGAME=... -DWORK=... -P bad_input.cmake
# Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/a_folder")
string(REPEAT "[" 100000 open)
string(REPEAT "]" 100000 close)
file(WRITE "${WORK}/deep.script" "1 ad {\"type\": ${open}${close}}\n")
string(ASCII 239 187 191 bom)
file(WRITE "${WORK}/bom.script" "${bom}1 tap 1 2\n")

# bad(WHAT STATUS SAYS ARG...): the game run with the arguments exits with STATUS and its
# standard error holds SAYS.
function(bad what status says)
  execute_process(COMMAND "${GAME}" --unpaced --window 320x200 ${ARGN}
                  RESULT_VARIABLE rc ERROR_VARIABLE said OUTPUT_QUIET TIMEOUT 60)
  string(FIND "${said}" "${says}" at)
  if(NOT rc STREQUAL "${status}" OR at EQUAL -1)
    message(FATAL_ERROR "${what}: exit ${rc} (not ${status}), and it said:\n${said}\n"
                        "(expected it to say \"${says}\")")
  endif()
  message(STATUS "${what}: exit ${rc}: ${said}")
endfunction()

bad("a folder as the script" 2 "${WORK}/a_folder: is a folder, not a file"
    --script "${WORK}/a_folder" --frames 5)
bad("an endless device as the script" 2 "/dev/zero: is not a regular file"
    --script /dev/zero --frames 5)
bad("an endless device as the content" 2 "/dev/zero: is not a regular file"
    --content /dev/zero --frames 5)
bad("more frames than can ever be played" 2 "--frames needs a frame from 1 to 1000000000"
    --frames 1000000000000)
bad("an ad event nested 100000 deep" 2 "deep.script:1: the ad event is not valid JSON: nested more than 64 deep"
    --script "${WORK}/deep.script" --frames 5)
bad("a trace to a full disk" 1 "/dev/full: the trace cannot be written"
    --trace /dev/full --frames 5)
bad("a script that starts with a byte-order mark" 0 ""
    --script "${WORK}/bom.script" --frames 5)
