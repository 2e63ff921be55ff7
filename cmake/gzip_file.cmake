# Compresses one file for installation: cmake -P with GZIP (the program),
# INPUT and OUTPUT defined. gzip -9n stores no name and no time, so the
# bytes of OUTPUT depend on those of INPUT alone; OUTPUT appears only when
# gzip succeeded.
cmake_minimum_required(VERSION 3.25)

get_filename_component(folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")

execute_process(COMMAND "${GZIP}" -9nc INPUT_FILE "${INPUT}"
                OUTPUT_FILE "${OUTPUT}.partial" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${OUTPUT}.partial")
  message(FATAL_ERROR "gzip ${INPUT} failed (exit status ${status})")
endif()
file(RENAME "${OUTPUT}.partial" "${OUTPUT}")
