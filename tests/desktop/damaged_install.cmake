# A damaged install: the desktop game is started on content whose pictures and recordings are
# missing or are garbage. It must play on (the title's play button still leads to the menu, a
# wrong answer is still tapped there), exit 0, and say once, in one line, what is wrong with each
# bad file, naming it.
#   cmake -DGAME=... -DWORK=... -P damaged_install.cmake
# Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/recordings")

# Bytes that are no picture and no recording.
string(ASCII 127 137 1 255 254 7 bytes)
file(WRITE "${WORK}/garbage.svg" "${bytes} this is not an SVG <svg <<<< width=\"${bytes}")
file(WRITE "${WORK}/garbage.png" "${bytes}PNG but then nothing a PNG holds")
file(WRITE "${WORK}/garbage.mp3" "ID3${bytes} no frames of any sound at all")

file(WRITE "${WORK}/content.json" [=[
{"rooms": [
  {"name": "rm_title", "width": 1280, "height": 800, "speed": 60,
   "background": "missing_background.svg",
   "instances": [
     {"object": "obj_character_sleep", "x": 580, "y": 543, "sprite": "spr_missing"},
     {"object": "obj_sleep_zeee", "x": 800, "y": 280, "sprite": "spr_garbage_png", "depth": -1},
     {"object": "obj_play_btn", "x": 1040, "y": 560, "sprite": "spr_garbage_svg", "depth": -1}]},
  {"name": "rm_menu_01", "width": 1280, "height": 800, "speed": 60, "background": "#bfe6ff",
   "instances": [
     {"object": "obj_alphabet_dump_a", "x": 400, "y": 400, "sprite": "spr_missing"},
     {"object": "obj_menu_close", "x": 70, "y": 70, "sprite": "spr_garbage_svg"}]}],
 "sprites": {
   "spr_missing": {"width": 100, "height": 100, "origin": [50, 50], "picture": "missing.svg"},
   "spr_garbage_png": {"width": 100, "height": 100, "origin": [50, 50], "picture": "garbage.png"},
   "spr_garbage_svg": {"width": 200, "height": 200, "origin": [100, 100], "picture": "garbage.svg"}},
 "objects": {"obj_character_weak_up": {"sprite": "spr_missing"}},
 "sounds": {"snd_button": "garbage.mp3", "snd_no": "missing.mp3"}}
]=])
# Play (its click, `snd_button`, is garbage), a wrong answer twice on the menu page (its `snd_no`
# is missing), then the menu's close button.
file(WRITE "${WORK}/session.script" "5 tap 1040 560\n70 tap 400 400\n90 tap 400 400\n100 tap 70 70\n")

execute_process(COMMAND "${GAME}" --content "${WORK}/content.json" --sounds "${WORK}/recordings"
                        --script "${WORK}/session.script" --trace "${WORK}/session.trace"
                        --frames 160 --unpaced --window 640x400
                RESULT_VARIABLE rc ERROR_VARIABLE said OUTPUT_VARIABLE out TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game did not exit 0 (${rc}) on a damaged install:\n${said}")
endif()

# The game went on: it reached the menu and heard the taps there.
file(READ "${WORK}/session.trace" trace)
if(NOT trace MATCHES "\"room\":\"rm_menu_01\"")
  message(FATAL_ERROR "the game did not reach the menu page:\n${trace}")
endif()
if(NOT trace MATCHES "\"sound\":\"snd_no\"")
  message(FATAL_ERROR "the wrong answer on the menu page was not heard by the game:\n${trace}")
endif()

# One line for each bad file, naming it.
string(REPLACE "\n" ";" lines "${said}")
foreach(bad missing_background.svg missing.svg garbage.png garbage.svg garbage.mp3 missing.mp3)
  set(count 0)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "${bad}" at)
    if(NOT at EQUAL -1)
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${count} lines name ${bad}, not one:\n${said}")
  endif()
endforeach()
message(STATUS "the damaged install played on and said:\n${said}")
