# The game's recorded voices and sound effects.
#
# include(cmake/voices.cmake) from the top-level CMakeLists.txt. With TB_VOICES ON the
# configure step checks for the tools and the target `voices` (part of ALL) encodes every row of
# content/sounds.tsv into ${CMAKE_BINARY_DIR}/sounds/<name>.mp3 with scripts/encode-sounds: the
# spoken rows from their recordings kept in content/voices (FLAC, made by scripts/make-voices),
# the effects synthesised by sox. It runs again whenever the table, the recordings' manifest or
# the script changes, and encodes only what changed. The web build (TB_WEB) keeps a WAV beside
# each, which its own voices are encoded from.
#
# Debian packages: sox, lame, python3. No model, no network: making the recordings themselves is
# scripts/make-voices' work, by hand (docs/voices.md).

option(TB_VOICES "Encode the voices from content/voices and content/sounds.tsv" ON)

if(TB_VOICES)
  get_filename_component(TB_VOICES_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(TB_VOICES_TABLE "${TB_VOICES_ROOT}/content/sounds.tsv")
  set(TB_VOICES_MANIFEST "${TB_VOICES_ROOT}/content/voices/manifest.tsv")
  set(TB_VOICES_SCRIPT "${TB_VOICES_ROOT}/scripts/encode-sounds")
  set(TB_VOICES_DIR "${CMAKE_BINARY_DIR}/sounds" CACHE PATH "Where the voices are encoded")

  # Host tools, also when cross-compiling (for instance to the web).
  set(_tb_voices_find NO_CMAKE_FIND_ROOT_PATH)
  find_program(TB_PYTHON3 NAMES python3 ${_tb_voices_find})
  find_program(TB_SOX NAMES sox ${_tb_voices_find})
  find_program(TB_LAME NAMES lame ${_tb_voices_find})

  set(_tb_voices_missing "")
  foreach(_tool PYTHON3 SOX LAME)
    if(NOT TB_${_tool})
      string(TOLOWER "${_tool}" _pkg)
      list(APPEND _tb_voices_missing "${_pkg}")
    endif()
  endforeach()
  if(_tb_voices_missing)
    list(JOIN _tb_voices_missing " " _tb_voices_missing)
    message(FATAL_ERROR "Encoding the voices needs the Debian package(s): ${_tb_voices_missing}\n"
                        "Install them (apt-get install ${_tb_voices_missing}), or configure "
                        "with -DTB_VOICES=OFF to build without the sounds.")
  endif()
  message(STATUS "Voices: content/voices encoded by sox and lame -> ${TB_VOICES_DIR}")

  set(_tb_voices_keep "")
  if(TB_WEB)
    set(_tb_voices_keep --wav)
  endif()

  # Inside the folder, so that deleting the folder encodes the voices again.
  set(_tb_voices_stamp "${TB_VOICES_DIR}/.made")
  add_custom_command(
    OUTPUT "${_tb_voices_stamp}"
    COMMAND "${TB_PYTHON3}" "${TB_VOICES_SCRIPT}" "${TB_VOICES_DIR}" ${_tb_voices_keep}
    COMMAND "${CMAKE_COMMAND}" -E touch "${_tb_voices_stamp}"
    DEPENDS "${TB_VOICES_TABLE}" "${TB_VOICES_MANIFEST}" "${TB_VOICES_SCRIPT}"
            "${TB_VOICES_ROOT}/scripts/voice_table.py"
    WORKING_DIRECTORY "${TB_VOICES_ROOT}"
    COMMENT "Encoding the voices into ${TB_VOICES_DIR}"
    VERBATIM)
  add_custom_target(voices ALL DEPENDS "${_tb_voices_stamp}")
endif()
