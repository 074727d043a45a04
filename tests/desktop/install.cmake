# Installs the build into a folder of its own and starts the installed game there: it must find
# its content beside it (share/tindlebox), not in the source tree, and show it.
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
message(STATUS "installed and started from ${PREFIX}")
