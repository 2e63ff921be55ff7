# Writes one picture for fsmgen_add_pictures at build time: cmake -P with
# KIND (SVG, HTML or MERMAID), TOOL (fsmgen-dot or fsmgen-sim), DOT,
# DESCRIPTION, PICTURE and OPTIONS (fsmgen-dot's drawing options, separated
# by "|", for SVG and MERMAID) defined. The picture is written beside its final
# name and moved there only when every command of it succeeded, so a failed
# run leaves no picture that a later build would take for up to date.

cmake_minimum_required(VERSION 3.25)

set(partial "${PICTURE}.partial")
string(REPLACE "|" ";" options "${OPTIONS}")
get_filename_component(folder "${PICTURE}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
if(KIND STREQUAL "SVG")
  execute_process(COMMAND "${TOOL}" ${options} COMMAND "${DOT}" -Tsvg
                  INPUT_FILE "${DESCRIPTION}" OUTPUT_FILE "${partial}"
                  RESULTS_VARIABLE statuses ERROR_VARIABLE messages)
elseif(KIND STREQUAL "HTML")
  execute_process(COMMAND "${TOOL}"
                  INPUT_FILE "${DESCRIPTION}" OUTPUT_FILE "${partial}"
                  RESULTS_VARIABLE statuses ERROR_VARIABLE messages)
else()
  execute_process(COMMAND "${TOOL}" --format=mermaid ${options}
                  INPUT_FILE "${DESCRIPTION}" OUTPUT_FILE "${partial}"
                  RESULTS_VARIABLE statuses ERROR_VARIABLE messages)
endif()
if(NOT messages STREQUAL "")
  string(REGEX REPLACE "\n$" "" messages "${messages}")
  message(NOTICE "${messages}")
endif()
foreach(status IN LISTS statuses)
  if(NOT status EQUAL 0)
    file(REMOVE "${partial}" "${PICTURE}")
    message(FATAL_ERROR "drawing ${DESCRIPTION} as ${KIND} failed "
                        "(exit statuses ${statuses})")
  endif()
endforeach()
file(RENAME "${partial}" "${PICTURE}")
