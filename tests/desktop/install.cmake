# Installs the build into a folder of its own and starts the installed game there: it must find
# its content beside it (share/tindlebox), not in the source tree, and show it. Then the install
# is damaged: with half its pictures cut to nothing the game still plays; without its content
# file it stops and names the installed file, never falling back on the build's.
#   cmake -DBUILD=... -DPREFIX=... -DICON=... -P install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(files bin/tindlebox share/tindlebox/content/game.json
          share/tindlebox/content/pictures/buttons/play.svg share/applications/tindlebox.desktop)
if(EXISTS "${ICON}")
  list(APPEND files share/icons/hicolor/scalable/apps/tindlebox.svg)
endif()
foreach(f IN LISTS files)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
file(READ "${PREFIX}/share/applications/tindlebox.desktop" entry)
foreach(key "Exec=tindlebox" "Icon=tindlebox" "Type=Application")
  if(NOT entry MATCHES "${key}")
    message(FATAL_ERROR "the .desktop entry has no ${key}")
  endif()
endforeach()

execute_process(COMMAND "${PREFIX}/bin/tindlebox" --frames 30 --unpaced --verbose
                        --screenshot "30:${PREFIX}/shot.png"
                ERROR_VARIABLE said RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed (${rc}): ${said}")
endif()
if(NOT said MATCHES "content ${PREFIX}/bin/\\.\\./share/tindlebox/content/game.json")
  message(FATAL_ERROR "the installed game did not read its installed content: ${said}")
endif()
if(said MATCHES "picture [^\n]* not drawn")
  message(FATAL_ERROR "the installed game misses pictures: ${said}")
endif()
if(NOT EXISTS "${PREFIX}/shot.png")
  message(FATAL_ERROR "the installed game showed nothing")
endif()

# Every other picture of the install cut to 0 bytes: the title, then the menu (its play button
# may be one of them: it is tapped where it stands all the same).
file(GLOB_RECURSE pictures "${PREFIX}/share/tindlebox/content/pictures/*.svg")
list(SORT pictures)
set(cut 0)
foreach(picture IN LISTS pictures)
  math(EXPR odd "${cut} % 2")
  if(odd EQUAL 0)
    file(WRITE "${picture}" "")
  endif()
  math(EXPR cut "${cut} + 1")
endforeach()
file(WRITE "${PREFIX}/play.script" "5 tap 1040 560\n")
execute_process(COMMAND "${PREFIX}/bin/tindlebox" --frames 240 --unpaced --script "${PREFIX}/play.script"
                        --trace "${PREFIX}/cut.trace"
                ERROR_VARIABLE said RESULT_VARIABLE rc TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game with half its pictures empty failed (${rc}): ${said}")
endif()
file(READ "${PREFIX}/cut.trace" trace)
if(NOT trace MATCHES "\"room\":\"rm_menu_01\"")
  message(FATAL_ERROR "the installed game with half its pictures empty did not reach the menu")
endif()
if(NOT said MATCHES "picture [^\n]*\\.svg is empty: it is not drawn")
  message(FATAL_ERROR "the installed game did not say which pictures are empty: ${said}")
endif()

# No content file: the game names the installed one and stops, though the build's is there.
file(REMOVE "${PREFIX}/share/tindlebox/content/game.json")
execute_process(COMMAND "${PREFIX}/bin/tindlebox" --frames 30 --unpaced
                ERROR_VARIABLE said RESULT_VARIABLE rc TIMEOUT 100)
if(NOT rc EQUAL 2 OR NOT said MATCHES "^tindlebox: ${PREFIX}/bin/\\.\\./share/tindlebox/content/game.json: cannot be read")
  message(FATAL_ERROR "the installed game without its content file did not stop naming it (${rc}): ${said}")
endif()
message(STATUS "installed and started from ${PREFIX}")
