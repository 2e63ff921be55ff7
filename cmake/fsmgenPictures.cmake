# fsmgen_add_pictures(<name> <description>... [SVG] [HTML] [MERMAID]
#                     [RANKDIR TB|LR] [NO_ACTIONS])
#
# Adds the target <name>, which draws each description into the folder
# <name> of the current binary folder, for documentation: <description>.svg
# (fsmgen-dot laid out by Graphviz's dot), <description>.html (the
# simulator page of fsmgen-sim, which runs dot too) and <description>.mmd
# (fsmgen-dot --format=mermaid). Without SVG, HTML or MERMAID it writes all
# three. Large machines are drawn too, in bounded time: fsmgen-dot asks
# Graphviz for a cheaper layout as the drawing grows, and the simulator page
# of more than 200 edges, or of a machine that dot fails to lay out, shows a
# state's neighbourhood at a time (docs/diagrams.md, "Large machines").
# RANKDIR and NO_ACTIONS are fsmgen-dot's --rankdir and --no-actions
# for the SVG and Mermaid pictures; the simulator page, which shows what
# runs, keeps its own layout and every action. The target is not part of
# the default build: build it by name. A
# description is drawn again when it, a tool or these options change (the
# build tools run a command again when its command line changes); a
# refused one fails the build with the tool's message and leaves no
# picture.
#
# Expects the imported or aliased executables fsmgen::fsmgen-dot and
# fsmgen::fsmgen-sim, and dot on the PATH for SVG and HTML.

function(fsmgen_add_pictures name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SVG;HTML;MERMAID;NO_ACTIONS"
                        "RANKDIR" "")
  set(descriptions ${arg_UNPARSED_ARGUMENTS})
  if(NOT descriptions)
    message(FATAL_ERROR "fsmgen_add_pictures: no description given")
  endif()
  set(kinds "")
  foreach(kind IN ITEMS SVG HTML MERMAID)
    if(arg_${kind})
      list(APPEND kinds ${kind})
    endif()
  endforeach()
  if(NOT kinds)
    set(kinds SVG HTML MERMAID)
  endif()
  foreach(tool IN ITEMS fsmgen-dot fsmgen-sim)
    if(NOT TARGET fsmgen::${tool})
      message(FATAL_ERROR "fsmgen_add_pictures: the executable "
                          "fsmgen::${tool} is not defined; call "
                          "find_package(fsmgen) first")
    endif()
  endforeach()
  if("SVG" IN_LIST kinds OR "HTML" IN_LIST kinds)
    find_program(FSMGEN_DOT_EXECUTABLE dot)
    if(NOT FSMGEN_DOT_EXECUTABLE)
      message(FATAL_ERROR "fsmgen_add_pictures: SVG and HTML need Graphviz's "
                          "dot, which is not on the PATH")
    endif()
  endif()

  if("RANKDIR" IN_LIST arg_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "fsmgen_add_pictures: RANKDIR needs a value, TB or LR")
  endif()
  _fsmgen_drawing_options(drawing "${arg_RANKDIR}" ${arg_NO_ACTIONS})

  set(output_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(pictures "")
  foreach(description IN LISTS descriptions)
    get_filename_component(description "${description}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${description}")
      message(FATAL_ERROR "fsmgen_add_pictures: ${description} does not exist")
    endif()
    foreach(kind IN LISTS kinds)
      _fsmgen_add_picture("${description}" "${output_dir}" ${kind}
                          "${drawing}" picture)
      list(APPEND pictures "${picture}")
    endforeach()
  endforeach()
  add_custom_target(${name} DEPENDS ${pictures})
endfunction()

# fsmgen-dot's options for RANKDIR and NO_ACTIONS, "|" between them (a list
# in one argument of the command).
function(_fsmgen_drawing_options result rankdir no_actions)
  set(options "")
  if(NOT rankdir STREQUAL "")
    if(NOT rankdir MATCHES "^(TB|LR)$")
      message(FATAL_ERROR "fsmgen_add_pictures: RANKDIR is TB or LR, "
                          "not '${rankdir}'")
    endif()
    list(APPEND options "--rankdir=${rankdir}")
  endif()
  if(no_actions)
    list(APPEND options "--no-actions")
  endif()
  string(REPLACE ";" "|" options "${options}")
  set(${result} "${options}" PARENT_SCOPE)
endfunction()

# The command that writes one picture of one description.
function(_fsmgen_add_picture description output_dir kind drawing result)
  get_filename_component(stem "${description}" NAME_WLE)
  if(kind STREQUAL "SVG")
    set(picture "${output_dir}/${stem}.svg")
    set(tool fsmgen::fsmgen-dot)
  elseif(kind STREQUAL "HTML")
    set(picture "${output_dir}/${stem}.html")
    set(tool fsmgen::fsmgen-sim)
  else()
    set(picture "${output_dir}/${stem}.mmd")
    set(tool fsmgen::fsmgen-dot)
  endif()
  get_filename_component(picture_name "${picture}" NAME)
  # The script beside this file, wherever the caller is.
  set(picture_script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fsmgenPicture.cmake")
  add_custom_command(
    OUTPUT "${picture}"
    COMMAND "${CMAKE_COMMAND}"
            "-DKIND=${kind}" "-DTOOL=$<TARGET_FILE:${tool}>"
            "-DDOT=${FSMGEN_DOT_EXECUTABLE}"
            "-DDESCRIPTION=${description}" "-DPICTURE=${picture}"
            "-DOPTIONS=${drawing}"
            -P "${picture_script}"
    DEPENDS "${description}" ${tool} "${picture_script}"
    COMMENT "fsmgen: drawing ${picture_name}"
    VERBATIM)
  set(${result} "${picture}" PARENT_SCOPE)
endfunction()
