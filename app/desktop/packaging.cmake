# Installing the desktop game, and its Debian package.
#
#   cmake --install build/release --prefix /usr/local
#     bin/tindlebox
#     share/tindlebox/content/game.json and its pictures
#     share/tindlebox/sounds/*.mp3                   (when the build has recorded them)
#     share/applications/tindlebox.desktop
#     share/icons/hicolor/scalable/apps/tindlebox.svg
#   cpack --config build/release/CPackConfig.cmake   (a .deb)

install(TARGETS tindlebox RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/content/game.json DESTINATION ${TB_DESKTOP_DATADIR}/content)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/pictures DESTINATION ${TB_DESKTOP_DATADIR}/content
        FILES_MATCHING PATTERN "*.svg" PATTERN "*.png")
# The recordings, if the build has made them (they are made at build time, after configuring).
install(CODE "
  set(_sounds \"${TB_DESKTOP_SOUNDS_DIR}\")
  if(IS_DIRECTORY \"\${_sounds}\")
    file(GLOB _files \"\${_sounds}/*.mp3\" \"\${_sounds}/*.ogg\" \"\${_sounds}/*.wav\")
    file(INSTALL \${_files} DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${TB_DESKTOP_DATADIR}/sounds\")
  else()
    message(STATUS \"No recordings in \${_sounds}: the game is installed without its voices\")
  endif()")
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/tindlebox.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/content/pictures/icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME tindlebox.svg OPTIONAL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tindlebox)
set(CPACK_PACKAGE_VENDOR "Tindlebox developers")
set(CPACK_PACKAGE_CONTACT "Tindlebox developers <dev@tindlebox.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Learning games for children aged two to six")
set(CPACK_PACKAGE_DESCRIPTION
    "Tindlebox is 24 short activities for small children: find a letter, a number, a colour, a \
shape, an animal; count; match pictures to their shadows; spell words. A recorded voice asks, \
the child taps or drags.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text and image libraries are loaded when first needed, so the package's own scan of what
# the program links does not see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika, libsdl2-ttf-2.0-0, libsdl2-image-2.0-0")
include(CPack)
