# Run by the targets of fsmgen_add_tests: fsmgen-test writes the stand-ins
# (and a fresh suite) into FOLDER from DESCRIPTION. MODE build then writes
# the kept SUITE only when it does not exist yet, saying so, and else tells
# the rows in which it differs from the fresh one; MODE update writes it.
# TOOL is fsmgen-test, FRAMEWORK gtest or doctest, UPDATE the name of the
# update target.
file(GLOB stale "${FOLDER}/*_test.cpp")
if(stale)
  file(REMOVE ${stale})
endif()
execute_process(COMMAND "${TOOL}" --framework=${FRAMEWORK} -o "${FOLDER}"
                        "${DESCRIPTION}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fsmgen-test refused ${DESCRIPTION}")
endif()
file(GLOB fresh "${FOLDER}/*_test.cpp")
if(MODE STREQUAL "update" OR NOT EXISTS "${SUITE}")
  file(COPY_FILE "${fresh}" "${SUITE}" ONLY_IF_DIFFERENT)
  message(NOTICE "fsmgen-test: wrote the suite ${SUITE} from ${DESCRIPTION}; "
                 "review it and keep it with the description")
  return()
endif()
execute_process(COMMAND "${TOOL}" --framework=${FRAMEWORK} --check "${SUITE}"
                        "${DESCRIPTION}"
                OUTPUT_VARIABLE differences RESULT_VARIABLE status)
if(status EQUAL 1 AND NOT differences STREQUAL "")
  message(NOTICE "${differences}fsmgen-test: the suite no longer matches "
                 "${DESCRIPTION}; if the change is meant, build the target "
                 "${UPDATE} to write it again")
endif()
