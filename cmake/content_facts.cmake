# The facts the game's code takes from its content, content/game.json (written by
# scripts/gen-content): the activity runs ("runs") and the effect sounds ("effect_sounds"). They
# are written out as C++ rows when the build is configured, and again whenever game.json
# changes, so that the tables stay constexpr and the registry, which is built before any content
# is loaded, has them. A file is written only when its rows change.
#
#   tb_content_facts(<game.json> <folder>)  writes <folder>/activity_runs.inc and
#                                           <folder>/effect_sounds.inc

# A string of the content as a C++ string literal: names and room names only, so a quote, a
# backslash or a line break in one is refused.
function(tb_content_literal json what value out)
  if(value MATCHES "[\"\\\\\n]" OR value STREQUAL "")
    message(FATAL_ERROR "${json}: ${what}: \"${value}\" is empty or holds a quote, a backslash "
                        "or a line break")
  endif()
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

function(tb_content_facts json folder)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${json})
  file(READ ${json} text)
  string(CONCAT header "// Written by the build from content/game.json (cmake/content_facts.cmake); "
                "edit\n// scripts/gen_content/, run scripts/gen-content, and build.\n")

  # Only the two lists are read out of the whole file, once, and then read field by field.
  string(JSON runs ERROR_VARIABLE problem GET "${text}" runs)
  if(problem)
    message(FATAL_ERROR "${json}: no list of runs (\"runs\"): run scripts/gen-content")
  endif()
  string(JSON count LENGTH "${runs}")
  if(count EQUAL 0)
    message(FATAL_ERROR "${json}: the list of runs is empty")
  endif()
  set(rows "")
  math(EXPR end "${count} - 1")
  foreach(i RANGE ${end})
    set(row "")
    foreach(field name button icon first last)
      string(JSON value ERROR_VARIABLE problem GET "${runs}" ${i} ${field})
      if(problem)
        message(FATAL_ERROR "${json}: run ${i}: no \"${field}\"")
      endif()
      tb_content_literal(${json} "run ${i} ${field}" "${value}" literal)
      list(APPEND row "${literal}")
    endforeach()
    list(JOIN row ", " row)
    string(APPEND rows "    {${row}},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${folder}/activity_runs.inc
       CONTENT "${header}inline constexpr std::array<ActivityRun, ${count}> kRuns{{\n${rows}}};\n"
       @ONLY)

  string(JSON effects ERROR_VARIABLE problem GET "${text}" effect_sounds)
  if(problem)
    message(FATAL_ERROR "${json}: no list of effect sounds (\"effect_sounds\"): "
                        "run scripts/gen-content")
  endif()
  string(JSON count LENGTH "${effects}")
  set(rows "")
  if(count GREATER 0)
    math(EXPR end "${count} - 1")
    foreach(i RANGE ${end})
      string(JSON value GET "${effects}" ${i})
      tb_content_literal(${json} "effect sound ${i}" "${value}" literal)
      string(APPEND rows "    ${literal},\n")
    endforeach()
  endif()
  file(CONFIGURE OUTPUT ${folder}/effect_sounds.inc
       CONTENT "${header}inline constexpr std::array<std::string_view, ${count}> kEffects{{\n${rows}}};\n"
       @ONLY)
endfunction()
