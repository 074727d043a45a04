# A damaged install: the desktop game is started on content whose pictures and recordings are
# missing, garbage, empty, folders or FIFOs. It must play on (the title's play button still leads
# to the menu, a wrong answer is still tapped there), exit 0, and say once, in one line, what is
# wrong with each bad file, naming it. A FIFO must not make it wait.
#   cmake -DGAME=... -DWORK=... -P damaged_install.cmake
# Run with SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/recordings")

# Bytes that are no picture and no recording.
string(ASCII 127 137 1 255 254 7 bytes)
file(WRITE "${WORK}/garbage.svg" "${bytes} this is not an SVG <svg <<<< width=\"${bytes}")
file(WRITE "${WORK}/garbage.png" "${bytes}PNG but then nothing a PNG holds")
file(WRITE "${WORK}/garbage.mp3" "ID3${bytes} no frames of any sound at all")
foreach(name empty_background.svg empty.png empty.svg empty.mp3 empty.wav)
  file(WRITE "${WORK}/${name}" "")
endforeach()
foreach(name folder.svg folder.png folder.mp3)
  file(MAKE_DIRECTORY "${WORK}/${name}")
endforeach()
foreach(name fifo.svg fifo_background.svg fifo.mp3)
  execute_process(COMMAND mkfifo "${WORK}/${name}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "mkfifo ${WORK}/${name} failed")
  endif()
endforeach()

# Play (its click is `snd_button`), a wrong answer twice on the menu page (`snd_no`), then the
# menu's close button.
file(WRITE "${WORK}/session.script" "5 tap 1040 560\n70 tap 400 400\n90 tap 400 400\n100 tap 70 70\n")

# damaged(NAME BACKGROUND PICTURE_1 PICTURE_2 PICTURE_3 BUTTON_SOUND NO_SOUND): one session with
# these files in place of the title's background, its three sprites' pictures and the two sounds.
function(damaged name background one two three button no)
  file(WRITE "${WORK}/${name}.json" "
{\"rooms\": [
  {\"name\": \"rm_title\", \"width\": 1280, \"height\": 800, \"speed\": 60,
   \"background\": \"${background}\",
   \"instances\": [
     {\"object\": \"obj_character_sleep\", \"x\": 580, \"y\": 543, \"sprite\": \"spr_one\"},
     {\"object\": \"obj_sleep_zeee\", \"x\": 800, \"y\": 280, \"sprite\": \"spr_two\", \"depth\": -1},
     {\"object\": \"obj_play_btn\", \"x\": 1040, \"y\": 560, \"sprite\": \"spr_three\", \"depth\": -1}]},
  {\"name\": \"rm_menu_01\", \"width\": 1280, \"height\": 800, \"speed\": 60, \"background\": \"#bfe6ff\",
   \"instances\": [
     {\"object\": \"obj_alphabet_dump_a\", \"x\": 400, \"y\": 400, \"sprite\": \"spr_one\"},
     {\"object\": \"obj_menu_close\", \"x\": 70, \"y\": 70, \"sprite\": \"spr_three\"}]}],
 \"sprites\": {
   \"spr_one\": {\"width\": 100, \"height\": 100, \"origin\": [50, 50], \"picture\": \"${one}\"},
   \"spr_two\": {\"width\": 100, \"height\": 100, \"origin\": [50, 50], \"picture\": \"${two}\"},
   \"spr_three\": {\"width\": 200, \"height\": 200, \"origin\": [100, 100], \"picture\": \"${three}\"}},
 \"objects\": {\"obj_character_weak_up\": {\"sprite\": \"spr_one\"}},
 \"sounds\": {\"snd_button\": \"${button}\", \"snd_no\": \"${no}\"}}
")
  execute_process(COMMAND "${GAME}" --content "${WORK}/${name}.json" --sounds "${WORK}/recordings"
                          --script "${WORK}/session.script" --trace "${WORK}/${name}.trace"
                          --frames 160 --unpaced --window 640x400
                  RESULT_VARIABLE rc ERROR_VARIABLE said OUTPUT_VARIABLE out TIMEOUT 60)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: the game did not exit 0 (${rc}) on a damaged install:\n${said}")
  endif()

  # The game went on: it reached the menu and heard the taps there.
  file(READ "${WORK}/${name}.trace" trace)
  if(NOT trace MATCHES "\"room\":\"rm_menu_01\"")
    message(FATAL_ERROR "${name}: the game did not reach the menu page:\n${trace}")
  endif()
  if(NOT trace MATCHES "\"sound\":\"snd_no\"")
    message(FATAL_ERROR "${name}: the wrong answer on the menu page was not heard by the game:\n${trace}")
  endif()

  # One line for each bad file, naming it.
  string(REPLACE "\n" ";" lines "${said}")
  foreach(bad IN ITEMS ${background} ${one} ${two} ${three} ${button} ${no})
    set(count 0)
    foreach(line IN LISTS lines)
      string(FIND "${line}" "${bad}" at)
      if(NOT at EQUAL -1)
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
    if(NOT count EQUAL 1)
      message(FATAL_ERROR "${name}: ${count} lines name ${bad}, not one:\n${said}")
    endif()
  endforeach()
  message(STATUS "${name}: the damaged install played on and said:\n${said}")
endfunction()

damaged(missing_and_garbage missing_background.svg missing.svg garbage.png garbage.svg
        garbage.mp3 missing.mp3)
damaged(empty_and_folders empty_background.svg empty.png folder.svg empty.svg
        empty.mp3 folder.mp3)
damaged(fifos fifo_background.svg fifo.svg folder.png empty.svg fifo.mp3 empty.wav)
