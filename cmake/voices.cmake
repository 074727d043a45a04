# The game's recorded voices and sound effects.
#
# include(cmake/voices.cmake) from the top-level CMakeLists.txt. With TB_VOICES ON the
# configure step checks for the tools and the target `voices` (part of ALL) records every
# row of content/sounds.tsv into ${CMAKE_BINARY_DIR}/sounds/<name>.mp3 with
# scripts/make-voices, again whenever the table or the script changes. The script itself
# remakes only the sounds whose rows changed. The web build (TB_WEB) keeps a WAV beside each.
#
# Debian packages: festival festvox-us-slt-hts (speech; flite alone will do, with a
# flatter voice), sox, lame, python3, python3-numpy.

option(TB_VOICES "Record the voices from content/sounds.tsv" ON)

if(TB_VOICES)
  get_filename_component(TB_VOICES_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  set(TB_VOICES_TABLE "${TB_VOICES_ROOT}/content/sounds.tsv")
  set(TB_VOICES_SCRIPT "${TB_VOICES_ROOT}/scripts/make-voices")
  set(TB_VOICES_DIR "${CMAKE_BINARY_DIR}/sounds" CACHE PATH "Where the voices are recorded")

  # Host tools, also when cross-compiling (for instance to the web).
  set(_tb_voices_find NO_CMAKE_FIND_ROOT_PATH)
  find_program(TB_PYTHON3 NAMES python3 ${_tb_voices_find})
  find_program(TB_SOX NAMES sox ${_tb_voices_find})
  find_program(TB_LAME NAMES lame ${_tb_voices_find})
  find_program(TB_FESTIVAL NAMES festival ${_tb_voices_find})
  find_program(TB_FLITE NAMES flite ${_tb_voices_find})

  set(_tb_voices_missing "")
  foreach(_tool PYTHON3 SOX LAME)
    if(NOT TB_${_tool})
      string(TOLOWER "${_tool}" _pkg)
      list(APPEND _tb_voices_missing "${_pkg}")
    endif()
  endforeach()

  # festival counts only with the slt HTS voice that the sounds are recorded with.
  set(_tb_voices_festival_ok FALSE)
  if(TB_FESTIVAL)
    execute_process(
      COMMAND "${TB_FESTIVAL}" -b "(voice_cmu_us_slt_arctic_hts)"
      RESULT_VARIABLE _tb_voices_rc
      OUTPUT_VARIABLE _tb_voices_out
      ERROR_VARIABLE _tb_voices_out
      TIMEOUT 60)
    if(_tb_voices_rc EQUAL 0 AND NOT _tb_voices_out MATCHES "SIOD ERROR")
      set(_tb_voices_festival_ok TRUE)
    endif()
  endif()

  if(_tb_voices_festival_ok)
    set(_tb_voices_engine "festival with cmu_us_slt_arctic_hts")
  elseif(TB_FLITE)
    set(_tb_voices_engine "flite (slt)")
    if(TB_FESTIVAL)
      message(WARNING "festival has no voice cmu_us_slt_arctic_hts: the voices will be "
                      "recorded with flite and sound flatter. Install the Debian package "
                      "festvox-us-slt-hts.")
    else()
      message(WARNING "festival is missing: the voices will be recorded with flite and sound "
                      "flatter. Install the Debian packages festival festvox-us-slt-hts.")
    endif()
  elseif(TB_FESTIVAL)
    list(APPEND _tb_voices_missing "festvox-us-slt-hts")
  else()
    list(APPEND _tb_voices_missing "festival" "festvox-us-slt-hts")
  endif()

  if(_tb_voices_missing)
    list(JOIN _tb_voices_missing " " _tb_voices_missing)
    message(FATAL_ERROR "Recording the voices needs the Debian package(s): ${_tb_voices_missing}\n"
                        "Install them (apt-get install ${_tb_voices_missing}), or configure "
                        "with -DTB_VOICES=OFF to build without the sounds.")
  endif()
  message(STATUS "Voices: ${_tb_voices_engine}, sox, lame -> ${TB_VOICES_DIR}")

  # The web build keeps the lossless WAV beside each MP3: its own voices are encoded from them
  # (app/web/make-site), not from a second lossy generation.
  set(_tb_voices_keep "")
  if(TB_WEB)
    set(_tb_voices_keep --wav)
  endif()

  # Inside the folder, so that deleting the folder records the voices again.
  set(_tb_voices_stamp "${TB_VOICES_DIR}/.made")
  add_custom_command(
    OUTPUT "${_tb_voices_stamp}"
    COMMAND "${TB_PYTHON3}" "${TB_VOICES_SCRIPT}" "${TB_VOICES_DIR}" --table "${TB_VOICES_TABLE}"
            ${_tb_voices_keep}
    COMMAND "${CMAKE_COMMAND}" -E touch "${_tb_voices_stamp}"
    DEPENDS "${TB_VOICES_TABLE}" "${TB_VOICES_SCRIPT}" "${TB_VOICES_ROOT}/content/voice-lexicon.tsv"
            "${TB_VOICES_ROOT}/content/voice-phones.tsv" "${TB_VOICES_ROOT}/scripts/voice_phones.py"
    WORKING_DIRECTORY "${TB_VOICES_ROOT}"
    COMMENT "Recording the voices into ${TB_VOICES_DIR}"
    VERBATIM)
  add_custom_target(voices ALL DEPENDS "${_tb_voices_stamp}")
endif()
