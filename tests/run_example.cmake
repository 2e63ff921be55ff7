# Runs PROGRAM (standard input from INPUT, when given) and fails unless it
# exits 0 with standard output equal to the file EXPECTED and nothing on
# standard error.
set(input_option "")
if(DEFINED INPUT)
  set(input_option INPUT_FILE "${INPUT}")
endif()
execute_process(COMMAND "${PROGRAM}" ${input_option}
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(READ "${EXPECTED}" expected)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "" OR
   NOT output STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM}: exit status ${status}\n"
                      "--- standard error:\n${errors}\n"
                      "--- standard output:\n${output}\n"
                      "--- expected:\n${expected}")
endif()
