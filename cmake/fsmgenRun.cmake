# Runs fsmgen for fsmgen_generate at build time: cmake -P with FSMGEN,
# DESCRIPTION, OUTPUT_DIRECTORY, HEADER and SOURCE defined, and FSMGEN_CHECK
# and WERROR when the checker runs first.
#
# fsmgen reads the description on standard input and writes into its
# current folder, even when it then refuses the description; it runs in a
# scratch folder, and only files of an accepted description are moved into
# place. A refused description leaves neither file behind, so no later
# build takes stale output for up to date.

# The checker's findings name the description by the path it was given,
# so the build log links them to its lines; an error stops the build here.
if(DEFINED FSMGEN_CHECK)
  set(werror "")
  if(WERROR)
    set(werror --werror)
  endif()
  execute_process(COMMAND "${FSMGEN_CHECK}" ${werror} "${DESCRIPTION}"
                  RESULT_VARIABLE check_status
                  OUTPUT_VARIABLE findings
                  ERROR_VARIABLE findings)
  if(NOT findings STREQUAL "")
    string(REGEX REPLACE "\n$" "" findings "${findings}")
    message(NOTICE "${findings}")
  endif()
  if(NOT check_status EQUAL 0)
    file(REMOVE "${HEADER}" "${SOURCE}")
    message(FATAL_ERROR "fsmgen-check found errors in ${DESCRIPTION} "
                        "(exit status ${check_status})")
  endif()
endif()

get_filename_component(scratch "${SOURCE}" NAME)
set(scratch "${OUTPUT_DIRECTORY}/.fsmgen-${scratch}")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${FSMGEN}"
                WORKING_DIRECTORY "${scratch}"
                INPUT_FILE "${DESCRIPTION}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE messages
                ERROR_VARIABLE messages)
if(NOT messages STREQUAL "")
  # fsmgen's own messages, verbatim.
  string(REGEX REPLACE "\n$" "" messages "${messages}")
  message(NOTICE "${messages}")
endif()

get_filename_component(header_name "${HEADER}" NAME)
get_filename_component(source_name "${SOURCE}" NAME)
set(problem "")
if(NOT status EQUAL 0)
  set(problem "fsmgen refused ${DESCRIPTION} (exit status ${status})")
elseif(NOT EXISTS "${scratch}/${header_name}" OR
       NOT EXISTS "${scratch}/${source_name}")
  file(GLOB written RELATIVE "${scratch}" "${scratch}/*")
  set(problem "fsmgen wrote ${written} from ${DESCRIPTION}, not "
              "${header_name} and ${source_name}: the machine name given to "
              "fsmgen_generate differs from the description's FSMName")
endif()

if(problem STREQUAL "")
  file(RENAME "${scratch}/${header_name}" "${HEADER}")
  file(RENAME "${scratch}/${source_name}" "${SOURCE}")
endif()
file(REMOVE_RECURSE "${scratch}")
if(NOT problem STREQUAL "")
  file(REMOVE "${HEADER}" "${SOURCE}")
  message(FATAL_ERROR ${problem})
endif()
