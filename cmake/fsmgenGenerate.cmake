# fsmgen_generate(<target> <description> [OUTPUT_DIRECTORY <dir>] [NAME <machine>]
#                 [WERROR])
#
# Generates the machine of <description> at build time and compiles it into
# <target>: the generated .cpp joins the target's sources, and the output
# folder and the description's own folder (where the headers that its
# Header items name usually live) join its include directories. The
# generation reruns when the description or fsmgen changes.
#
# fsmgen names its files after the FSMName item of the description (first
# character lowered), so the names are read from the description when the
# project is configured, and configuring reruns when the description
# changes. NAME gives the machine name instead, for a description whose
# FSMName item is not at the start of a line. OUTPUT_DIRECTORY defaults to
# <target>_fsmgen in the current binary folder; a relative one is taken
# from there.
#
# When the executable fsmgen::fsmgen-check is defined, each generation runs
# it first: its findings show in the build log as <description>:line:column,
# an error fails the build before fsmgen runs, and with WERROR so does a
# warning.
#
# Expects the imported or aliased executable fsmgen::fsmgen.

function(fsmgen_generate target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "WERROR" "OUTPUT_DIRECTORY;NAME" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR
            "fsmgen_generate: unexpected arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "fsmgen_generate: no target named ${target}")
  endif()
  if(NOT TARGET fsmgen::fsmgen)
    message(FATAL_ERROR "fsmgen_generate: the executable fsmgen::fsmgen is "
                        "not defined; call find_package(fsmgen) first")
  endif()
  get_filename_component(description "${description}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${description}")
    message(FATAL_ERROR "fsmgen_generate: ${description} does not exist")
  endif()

  set(output_dir "${arg_OUTPUT_DIRECTORY}")
  if(output_dir STREQUAL "")
    set(output_dir "${target}_fsmgen")
  endif()
  get_filename_component(output_dir "${output_dir}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

  if(DEFINED arg_NAME)
    set(machine "${arg_NAME}")
  else()
    _fsmgen_machine_name("${description}" machine)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 "${description}")
  endif()
  # The file names as fsmgen forms them: only the first character lowered.
  string(SUBSTRING "${machine}" 0 1 first)
  string(SUBSTRING "${machine}" 1 -1 rest)
  string(TOLOWER "${first}" first)
  set(header "${output_dir}/${first}${rest}.h")
  set(source "${output_dir}/${first}${rest}.cpp")

  set(check "")
  set(check_program "")
  if(TARGET fsmgen::fsmgen-check)
    set(check "-DFSMGEN_CHECK=$<TARGET_FILE:fsmgen::fsmgen-check>"
              "-DWERROR=${arg_WERROR}")
    set(check_program fsmgen::fsmgen-check)
  endif()
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND "${CMAKE_COMMAND}"
            "-DFSMGEN=$<TARGET_FILE:fsmgen::fsmgen>" ${check}
            "-DDESCRIPTION=${description}"
            "-DOUTPUT_DIRECTORY=${output_dir}"
            "-DHEADER=${header}" "-DSOURCE=${source}"
            -P "${_FSMGEN_RUN_SCRIPT}"
    DEPENDS "${description}" fsmgen::fsmgen ${check_program}
            "${_FSMGEN_RUN_SCRIPT}"
    COMMENT "fsmgen: generating ${first}${rest}.h and ${first}${rest}.cpp"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  # The generated file keeps a version string that nothing reads, and a
  # transition without actions ignores its machine argument.
  set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
    PROPERTIES COMPILE_OPTIONS
    "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-Wno-unused-variable;-Wno-unused-parameter>")
  get_filename_component(description_dir "${description}" DIRECTORY)
  target_include_directories(${target} PRIVATE "${output_dir}"
                                               "${description_dir}")
endfunction()

# The machine name of the last FSMName item that starts a line of the
# description, as fsmgen keeps the last one.
function(_fsmgen_machine_name description result)
  set(keyword "(FSMNAME|fsmname|FSMName|FsmName)")
  set(name "[A-Za-z][A-Za-z0-9._]*")
  file(STRINGS "${description}" lines
       REGEX "^[ \t]*${keyword}[ \t]+${name}")
  if(NOT lines)
    message(FATAL_ERROR
            "fsmgen_generate: ${description} has no line starting with an "
            "FSMName item; give the machine name with NAME")
  endif()
  list(GET lines -1 line)
  string(REGEX MATCH "^[ \t]*${keyword}[ \t]+(${name})" line "${line}")
  set(${result} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

set(_FSMGEN_RUN_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/fsmgenRun.cmake")
