# Runs fsmgen for fsmgen_generate at build time: cmake -P with FSMGEN,
# DESCRIPTION, OUTPUT_DIRECTORY, STEM (the description's name without its
# extension) and SEARCHED (the target's other include folders, separated by
# "|") defined, NAME and WERROR when given, FSMGEN_CHECK when the checker
# runs first, FSMGEN_LINE_DIRECTIVES when the compiled copy of the .cpp
# reports at the description's lines, FSMGEN_TRACE when fsmgen-trace
# writes the trace wrapper too, and STAMP_TELLS when the build's command
# tells a failure by the stamp it lacks (see fail()).
#
# fsmgen reads the description on standard input and writes into its
# current folder, even when it then refuses the description; it runs in a
# scratch folder, and only files of an accepted description reach the
# output folder, each replaced only when its bytes differ. .fsmgen/ in the
# output folder keeps, per description, the copy of the .cpp that the build
# compiles, the copy of the header that the target's own files depend on,
# the names of the files it wrote last (so a new machine name removes the
# old files) and the stamp that tells the build the run is done.
# A refused description leaves none of its files behind, so no later build
# takes stale output for up to date. The script knows no rule of fsmgen's
# for the names of its files: it takes those fsmgen wrote, and for NAME
# those fsmgen writes for a machine of that name.

cmake_minimum_required(VERSION 3.25)

set(state "${OUTPUT_DIRECTORY}/.fsmgen")
set(scratch "${state}/${STEM}.scratch")
set(source "${state}/${STEM}.cpp")
set(header_copy "${state}/${STEM}.h")
set(stamp "${state}/${STEM}.stamp")
set(record "${state}/${STEM}.files")
set(trace_copy "${state}/${STEM}.trace.h")
# Where fsmgen runs on a description of NAME alone, when NAME is given.
set(named_folder "${state}/${STEM}.named")
set(named_description "${state}/${STEM}.named.fsm")

# The files this description wrote last, and the record of them.
function(remove_previous_files)
  if(EXISTS "${record}")
    file(STRINGS "${record}" previous)
    foreach(name IN LISTS previous)
      file(REMOVE "${OUTPUT_DIRECTORY}/${name}")
    endforeach()
  endif()
  file(REMOVE "${record}" "${source}" "${header_copy}" "${stamp}"
       "${trace_copy}")
endfunction()

# Ends the run in failure, with no stamp: as a fatal error of CMake's; or,
# with STAMP_TELLS, with the problem on a line of the compilers' form (none
# when what the build log already shows tells it, SHOWN given) and status
# 0, the build's next command failing on the stamp that is not there, so
# that the log shows no call stack of this script. Then the run goes on
# only to the next end_if_failed(), which ends it.
function(fail)
  file(REMOVE_RECURSE "${scratch}" "${named_folder}" "${named_description}")
  remove_previous_files()
  cmake_parse_arguments(PARSE_ARGV 0 arg "SHOWN" "" "")
  string(JOIN "" problem ${arg_UNPARSED_ARGUMENTS})
  if(NOT STAMP_TELLS)
    message(FATAL_ERROR "${problem}")
  endif()
  get_property(failed GLOBAL PROPERTY fsmgen_run_failed)
  if(NOT failed AND NOT arg_SHOWN)
    message(NOTICE "${DESCRIPTION}: error: ${problem}")
  endif()
  set_property(GLOBAL PROPERTY fsmgen_run_failed TRUE)
endfunction()

# After a step that may fail: the end of the run when it did. A macro, so
# that its return() ends the script.
macro(end_if_failed)
  get_property(fsmgen_failed GLOBAL PROPERTY fsmgen_run_failed)
  if(fsmgen_failed)
    return()
  endif()
endmacro()

# The files fsmgen wrote in folder, the header and the .cpp, or a failure
# that blames what: their names are fsmgen's, whatever they are.
function(written_files folder what header implementation)
  file(GLOB written RELATIVE "${folder}" "${folder}/*")
  list(SORT written)
  set(headers "${written}")
  list(FILTER headers INCLUDE REGEX "\\.h$")
  set(sources "${written}")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH written count)
  list(LENGTH headers header_count)
  list(LENGTH sources source_count)
  if(NOT count EQUAL 2 OR NOT header_count EQUAL 1 OR NOT source_count EQUAL 1)
    fail("fsmgen wrote '${written}' from ${what}, not one header and one "
         ".cpp")
  endif()
  set(${header} "${headers}" PARENT_SCOPE)
  set(${implementation} "${sources}" PARENT_SCOPE)
endfunction()

# The header fsmgen writes for a machine named NAME: fsmgen's own name for
# it, from a description that declares nothing else, run in an empty
# folder. A NAME that fsmgen does not read as one name alone fails.
function(header_of_name result)
  file(REMOVE_RECURSE "${named_folder}")
  file(MAKE_DIRECTORY "${named_folder}")
  file(WRITE "${named_description}" "FSMName ${NAME}\n{\n}\n")
  execute_process(COMMAND "${FSMGEN}"
                  WORKING_DIRECTORY "${named_folder}"
                  INPUT_FILE "${named_description}"
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT "${output}${errors}" STREQUAL "")
    fail("the NAME '${NAME}' given to fsmgen_generate for ${DESCRIPTION} "
         "is not a machine name: fsmgen read it as\n${output}${errors}")
  endif()
  written_files("${named_folder}" "the NAME ${NAME}" header implementation)
  file(REMOVE_RECURSE "${named_folder}" "${named_description}")
  set(${result} "${header}" PARENT_SCOPE)
endfunction()

# Another description of this output folder that wrote the same files.
function(check_no_other_owner header)
  file(GLOB records "${state}/*.files")
  foreach(other IN LISTS records)
    if(NOT other STREQUAL record)
      file(STRINGS "${other}" names)
      if(header IN_LIST names)
        get_filename_component(other_stem "${other}" NAME_WLE)
        fail("${DESCRIPTION} and the description ${other_stem} both define "
             "the machine of ${header} in ${OUTPUT_DIRECTORY}")
      endif()
    endif()
  endforeach()
endfunction()

# A file of the header's name in a folder searched before the output
# folder would be included in its place.
function(check_not_shadowed header)
  string(REPLACE "|" ";" folders "${SEARCHED}")
  foreach(folder IN LISTS folders)
    if(EXISTS "${folder}/${header}")
      fail("${folder}/${header} would be included in place of the "
           "generated ${header}; remove it")
    endif()
  endforeach()
endfunction()

# What a program printed, as it printed it, in the build log.
function(show_in_log text)
  if(NOT text STREQUAL "")
    string(REGEX REPLACE "\n$" "" text "${text}")
    message(NOTICE "${text}")
  endif()
endfunction()

# fsmgen's refusal in the compilers' form, so that the build log links it
# to its line as it does the checker's findings: a message that starts
# "Line N" becomes <description>:N: error: <message>, on a line of its own
# behind any characters fsmgen copied (those that begin no token, never a
# letter); a message on standard error that names no line becomes
# <description>: error: <message>.
function(show_refusal output errors)
  set(lineless "")
  if(NOT errors STREQUAL "" AND NOT errors MATCHES "^Line:? ?[0-9]")
    set(lineless "${DESCRIPTION}: error: ${errors}")
    set(errors "")
  endif()
  string(REGEX REPLACE "([^\n])(Line:? ?[0-9])" "\\1\n\\2" text
         "${output}${errors}")
  string(REGEX REPLACE "\n(Line:? ?([0-9]+))"
         "\n${DESCRIPTION}:\\2: error: \\1" text "\n${text}")
  string(SUBSTRING "${text}" 1 -1 text)
  show_in_log("${text}${lineless}")
endfunction()

# The checker's findings name the description by the path it was given,
# so the build log links them to its lines; an error (with WERROR also a
# warning) stops the build here.
if(DEFINED FSMGEN_CHECK)
  set(werror "")
  if(WERROR)
    set(werror --werror)
  endif()
  execute_process(COMMAND "${FSMGEN_CHECK}" ${werror} "${DESCRIPTION}"
                  RESULT_VARIABLE check_status
                  OUTPUT_VARIABLE findings
                  ERROR_VARIABLE findings)
  show_in_log("${findings}")
  if(NOT check_status EQUAL 0)
    fail(SHOWN "fsmgen-check found errors in ${DESCRIPTION} "
         "(exit status ${check_status})")
  endif()
  end_if_failed()
endif()

file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND "${FSMGEN}"
                WORKING_DIRECTORY "${scratch}"
                INPUT_FILE "${DESCRIPTION}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  show_refusal("${output}" "${errors}")
  fail(SHOWN "fsmgen refused ${DESCRIPTION} (exit status ${status})")
  end_if_failed()
endif()
show_in_log("${output}${errors}")  # what fsmgen printed, verbatim

written_files("${scratch}" "${DESCRIPTION}" header implementation)
end_if_failed()
if(DEFINED NAME)
  header_of_name(named_header)
  end_if_failed()
  if(NOT header STREQUAL named_header)
    fail("fsmgen wrote ${header} from ${DESCRIPTION}: its machine is not "
         "the NAME ${NAME} given to fsmgen_generate")
    end_if_failed()
  endif()
endif()
check_no_other_owner("${header}")
end_if_failed()
check_not_shadowed("${header}")
end_if_failed()

# The trace wrapper, written by fsmgen-trace in a folder of its own: its
# name is fsmgen-trace's, whatever it is.
set(trace_header "")
if(DEFINED FSMGEN_TRACE)
  set(traced "${scratch}/trace")
  file(MAKE_DIRECTORY "${traced}")
  execute_process(COMMAND "${FSMGEN_TRACE}" "${DESCRIPTION}"
                  WORKING_DIRECTORY "${traced}"
                  RESULT_VARIABLE trace_status
                  OUTPUT_VARIABLE trace_output
                  ERROR_VARIABLE trace_output)
  file(GLOB trace_header RELATIVE "${traced}" "${traced}/*")
  list(LENGTH trace_header trace_count)
  if(NOT trace_status EQUAL 0 OR NOT trace_count EQUAL 1)
    show_in_log("${trace_output}")
    fail("fsmgen-trace failed on ${DESCRIPTION} (exit status "
         "${trace_status})")
    end_if_failed()
  endif()
  check_not_shadowed("${trace_header}")
  end_if_failed()
endif()

if(EXISTS "${record}")
  file(STRINGS "${record}" previous)
  foreach(name IN LISTS previous)
    if(NOT name STREQUAL header AND NOT name STREQUAL implementation AND
       NOT name STREQUAL trace_header)
      file(REMOVE "${OUTPUT_DIRECTORY}/${name}")
    endif()
  endforeach()
endif()
foreach(name IN ITEMS "${header}" "${implementation}")
  file(COPY_FILE "${scratch}/${name}" "${OUTPUT_DIRECTORY}/${name}"
       ONLY_IF_DIFFERENT)
endforeach()
# The copy the build compiles: with FSMGEN_LINE_DIRECTIVES given, the one
# it writes, whose transition functions report at the description's lines;
# else, or when it fails, the generated file as it stands. The directives
# never fail the build.
set(compiled "${scratch}/${implementation}")
if(DEFINED FSMGEN_LINE_DIRECTIVES)
  set(directed "${scratch}/${STEM}.directed")
  execute_process(COMMAND "${FSMGEN_LINE_DIRECTIVES}" "${DESCRIPTION}"
                          "${scratch}/${implementation}" "${source}"
                  OUTPUT_FILE "${directed}"
                  RESULT_VARIABLE directed_status
                  ERROR_VARIABLE directed_errors)
  show_in_log("${directed_errors}")
  if(directed_status EQUAL 0)
    set(compiled "${directed}")
  endif()
endif()
file(COPY_FILE "${compiled}" "${source}" ONLY_IF_DIFFERENT)
file(COPY_FILE "${scratch}/${header}" "${header_copy}" ONLY_IF_DIFFERENT)
set(written_names "${header}\n${implementation}\n")
if(NOT trace_header STREQUAL "")
  file(COPY_FILE "${traced}/${trace_header}"
       "${OUTPUT_DIRECTORY}/${trace_header}" ONLY_IF_DIFFERENT)
  file(COPY_FILE "${traced}/${trace_header}" "${trace_copy}"
       ONLY_IF_DIFFERENT)
  string(APPEND written_names "${trace_header}\n")
else()
  file(REMOVE "${trace_copy}")
endif()
file(WRITE "${record}.new" "${written_names}")
file(COPY_FILE "${record}.new" "${record}" ONLY_IF_DIFFERENT)
file(REMOVE "${record}.new")
file(REMOVE_RECURSE "${scratch}")
file(TOUCH "${stamp}")
