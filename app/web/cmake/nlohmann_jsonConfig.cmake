# nlohmann-json for the web build: Debian's headers, seen through a folder that holds only them.
# Emscripten cannot take /usr/include itself, which would mix the host's C library into the
# WebAssembly build. The web preset points nlohmann_json_DIR here.
set(_tb_json_include "${CMAKE_BINARY_DIR}/web-include")
if(NOT EXISTS "${_tb_json_include}/nlohmann/json.hpp")
  file(MAKE_DIRECTORY "${_tb_json_include}")
  file(CREATE_LINK "${TB_JSON_HEADERS}" "${_tb_json_include}/nlohmann" SYMBOLIC)
endif()
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_tb_json_include}")
endif()
set(nlohmann_json_FOUND TRUE)
