# The web host of the Android app store's pages, used by the rate and share buttons. It must be
# a bare host name (letters, digits, dots and hyphens), or the build stops here with a message.
set(TB_STORE_HOST "play.google.com" CACHE STRING
    "Host of the app store page the rate and share buttons link to")

function(tb_check_store_host host)
  set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
  if(NOT host MATCHES "^${label}(\\.${label})*$")
    message(FATAL_ERROR "TB_STORE_HOST must be a bare host name (letters, digits, dots and hyphens; "
                        "no scheme, port, path, user or spaces), not '${host}'")
  endif()
endfunction()

tb_check_store_host("${TB_STORE_HOST}")
