# fsmgen_generate(<target> <description>...
#                 [OUTPUT_DIRECTORY <dir>] [INCLUDE_DIRECTORIES <dir>...]
#                 [NAME <machine>] [WERROR] [TRACE])
#
# Generates the machine of each description at build time and compiles it
# into <target>. The output folder holds fsmgen's files under the names
# fsmgen gives them (the FSMName item with its first character lowered) and
# joins the target's include directories as a SYSTEM folder, so the
# generated header's warnings never reach the target's own files. The
# description's folder and the INCLUDE_DIRECTORIES (where the headers that
# the Header items name live) join them as ordinary folders. Relative
# folders are taken from the current source folder, except OUTPUT_DIRECTORY,
# which is taken from the current binary folder and defaults to
# <target>_fsmgen there.
#
# The machine name is found when fsmgen runs, not when the project is
# configured: what the build knows are copies of the generated files under
# names of the description's, <output>/.fsmgen/<description>.cpp (the file
# that is compiled) and <description>.h. So an edit of a description reruns
# fsmgen only, and a generated file whose bytes are unchanged is left alone,
# which rebuilds nothing that includes it. When the header changes, the
# target's own files are compiled again in the same build. When the machine
# name changes, the files of the earlier name leave the output folder.
# NAME, for one description only, makes the build fail unless the
# description's machine has that name.
#
# When the executable fsmgen::fsmgen-check is defined, each generation runs
# it first: its findings show in the build log as <description>:line:column,
# an error fails the build before fsmgen runs, and with WERROR so does a
# warning. Without it, fsmgen's refusal shows as <description>:line: error:
# <fsmgen's message>.
#
# When the executable fsmgen::fsmgen-line-directives is defined, the
# compiled copy carries #line directives that put each transition function
# and each call of the context's members at the description's line that
# wrote it: a compiler's error in an action (one the context class lacks)
# names <description>:line, and debuggers step through the description.
# Without it, or where it cannot map the file, the copy is fsmgen's .cpp as
# it stands.
#
# With TRACE, fsmgen-trace also writes the machine's trace wrapper,
# <machine>Trace.h beside the header (fsmgen-trace(1), docs/traces.md); the
# target's files that include it are compiled again when it changes.
#
# Expects the imported or aliased executable fsmgen::fsmgen, and for TRACE
# fsmgen::fsmgen-trace.

function(fsmgen_generate target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WERROR;TRACE" "OUTPUT_DIRECTORY;NAME"
                        "INCLUDE_DIRECTORIES")
  set(descriptions ${arg_UNPARSED_ARGUMENTS})
  if(NOT descriptions)
    message(FATAL_ERROR "fsmgen_generate: no description given")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "fsmgen_generate: no target named ${target}")
  endif()
  if(NOT TARGET fsmgen::fsmgen)
    message(FATAL_ERROR "fsmgen_generate: the executable fsmgen::fsmgen is "
                        "not defined; call find_package(fsmgen) first")
  endif()
  if(arg_TRACE AND NOT TARGET fsmgen::fsmgen-trace)
    message(FATAL_ERROR "fsmgen_generate: TRACE needs the executable "
                        "fsmgen::fsmgen-trace, which is not defined")
  endif()
  list(LENGTH descriptions count)
  if(DEFINED arg_NAME AND count GREATER 1)
    message(FATAL_ERROR "fsmgen_generate: NAME needs a single description")
  endif()

  set(output_dir "${arg_OUTPUT_DIRECTORY}")
  if(output_dir STREQUAL "")
    set(output_dir "${target}_fsmgen")
  endif()
  get_filename_component(output_dir "${output_dir}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  # Every folder a quoted include of the target's files searches before
  # the output folder, which comes last as a SYSTEM folder.
  set(absolute "")
  set(include_dirs "")
  foreach(description IN LISTS descriptions)
    get_filename_component(description "${description}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND absolute "${description}")
    get_filename_component(description_dir "${description}" DIRECTORY)
    list(APPEND include_dirs "${description_dir}")
  endforeach()
  foreach(dir IN LISTS arg_INCLUDE_DIRECTORIES)
    get_filename_component(dir "${dir}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND include_dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES include_dirs)

  foreach(description IN LISTS absolute)
    _fsmgen_generate_one(${target} "${description}" "${output_dir}"
                         "${include_dirs}" "${arg_NAME}" "${arg_WERROR}"
                         "${arg_TRACE}")
  endforeach()
  target_include_directories(${target} SYSTEM PRIVATE "${output_dir}")
  target_include_directories(${target} PRIVATE ${include_dirs})
endfunction()

# One custom command per description: fsmgen through fsmgenRun.cmake, into
# <output>/.fsmgen/, whose copy of the .cpp joins the target's sources.
# name is the machine name the description must have ("" for any); werror
# is true when the checker's warnings fail the build, trace when the trace
# wrapper is written too.
function(_fsmgen_generate_one target description output_dir include_dirs
         name werror trace)
  if(NOT EXISTS "${description}")
    message(FATAL_ERROR "fsmgen_generate: ${description} does not exist")
  endif()
  get_filename_component(stem "${description}" NAME_WLE)
  _fsmgen_claim_stem("${output_dir}" "${stem}" "${description}")
  # A list in one argument of the command: "|" in place of ";".
  string(REPLACE ";" "|" searched "${include_dirs}")

  set(state_dir "${output_dir}/.fsmgen")
  set(source "${state_dir}/${stem}.cpp")
  set(header "${state_dir}/${stem}.h")
  set(stamp "${state_dir}/${stem}.stamp")
  set(record "${state_dir}/${stem}.files")
  set(name_option "")
  if(NOT name STREQUAL "")
    set(name_option "-DNAME=${name}")
  endif()
  set(werror_option "")
  if(werror)
    set(werror_option "-DWERROR=ON")
  endif()
  set(check_option "")
  set(check_program "")
  if(TARGET fsmgen::fsmgen-check)
    set(check_option "-DFSMGEN_CHECK=$<TARGET_FILE:fsmgen::fsmgen-check>")
    set(check_program fsmgen::fsmgen-check)
  endif()
  set(lines_option "")
  set(lines_program "")
  if(TARGET fsmgen::fsmgen-line-directives)
    set(lines_option
        "-DFSMGEN_LINE_DIRECTIVES=$<TARGET_FILE:fsmgen::fsmgen-line-directives>")
    set(lines_program fsmgen::fsmgen-line-directives)
  endif()
  set(trace_option "")
  set(trace_program "")
  set(trace_copy "")
  if(trace)
    set(trace_copy "${state_dir}/${stem}.trace.h")
    set(trace_option "-DFSMGEN_TRACE=$<TARGET_FILE:fsmgen::fsmgen-trace>")
    set(trace_program fsmgen::fsmgen-trace)
  endif()
  get_filename_component(description_name "${description}" NAME)
  # The script beside this file, wherever the caller is.
  set(run_script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fsmgenRun.cmake")
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS "${source}" "${header}" "${record}" ${trace_copy}
    COMMAND "${CMAKE_COMMAND}"
            "-DFSMGEN=$<TARGET_FILE:fsmgen::fsmgen>"
            "-DDESCRIPTION=${description}"
            "-DOUTPUT_DIRECTORY=${output_dir}"
            "-DSTEM=${stem}"
            "-DSEARCHED=${searched}"
            ${name_option} ${werror_option} ${check_option} ${lines_option}
            ${trace_option}
            -DSTAMP_TELLS=ON -P "${run_script}"
    # A failed run leaves no stamp: this fails the command, silently.
    COMMAND "${CMAKE_COMMAND}" -E compare_files "${stamp}" "${stamp}"
    DEPENDS "${description}" fsmgen::fsmgen ${check_program} ${lines_program}
            ${trace_program} "${run_script}"
    COMMENT "fsmgen: generating the machine of ${description_name}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${stamp}")
  # Deferred to the end of the calling folder's CMakeLists.txt, when the
  # target has all its sources. A deferred call reads its arguments when it
  # runs, not here: pass them as text.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL \
    _fsmgen_depend_on_header [[${target}]] [[${header}]])")
  if(trace)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL \
      _fsmgen_depend_on_header [[${target}]] [[${trace_copy}]])")
  endif()
  # The generated file keeps a version string that nothing reads, and a
  # transition without actions ignores its machine argument.
  set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
    PROPERTIES COMPILE_OPTIONS
    "$<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang,AppleClang>:-Wno-unused-variable;-Wno-unused-parameter>")
endfunction()

# The target's own files depend on the copy of the generated header, which
# changes exactly when the header does. The header's own name is known only
# when fsmgen has run, so no build tool can see it as a product of the
# command: Ninja, which decides what is out of date before the command runs
# and looks again only at the command's declared products (restat), would
# otherwise link files compiled against the old header. The copy is such a
# product: an edit that changes the header compiles the target's files in
# the same build (a file that includes the header of an old machine name
# then fails at once rather than links), while an edit that leaves the
# header's bytes alone compiles none of them. Called when the folder's
# CMakeLists.txt is done, so that it sees every source of the target. The
# dependency is a property of the file in its folder, not of the target: a
# file that two targets generating machines share would depend on both
# copies, and building either target would run the other's generation.
# Such a file depends on none.
#
# Which target claimed a file first is kept in a global property: the
# deferred calls run one by one, each at the end of the folder that called
# fsmgen_generate, so no variable lives from one to the next, and the
# targets that share a file may get their machines in different folders:
# a global property is the one place every such call reads and writes.
function(_fsmgen_depend_on_header target header)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR source MATCHES "/\\.fsmgen/")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
    string(MD5 key "${folder}|${path}")
    get_property(claimed GLOBAL PROPERTY _fsmgen_source_${key} SET)
    get_property(owner GLOBAL PROPERTY _fsmgen_source_${key})
    if(NOT claimed)
      set_property(GLOBAL PROPERTY _fsmgen_source_${key} ${target})
    elseif(NOT owner STREQUAL target)
      set_property(GLOBAL PROPERTY _fsmgen_source_${key} "(shared)")
      _fsmgen_drop_headers("${source}" ${target})
      continue()
    endif()
    set_property(SOURCE "${source}" TARGET_DIRECTORY ${target}
                 APPEND PROPERTY OBJECT_DEPENDS "${header}")
  endforeach()
endfunction()

# Removes the copies of generated headers from what source depends on,
# leaving any dependency of the project's own.
function(_fsmgen_drop_headers source target)
  get_property(depends SOURCE "${source}" TARGET_DIRECTORY ${target}
               PROPERTY OBJECT_DEPENDS)
  list(FILTER depends EXCLUDE REGEX "/\\.fsmgen/[^/]*\\.h$")
  set_property(SOURCE "${source}" TARGET_DIRECTORY ${target}
               PROPERTY OBJECT_DEPENDS "${depends}")
endfunction()

# Two descriptions of one name would share their files in .fsmgen/. The
# claim is a global property: the descriptions of one output folder may be
# given to fsmgen_generate in different folders of the project, and a
# variable set in one call lives no longer than that call.
function(_fsmgen_claim_stem output_dir stem description)
  set(property "_FSMGEN_DESCRIPTION:${output_dir}/${stem}")
  get_property(owner GLOBAL PROPERTY "${property}")
  if(owner AND NOT owner STREQUAL description)
    message(FATAL_ERROR
            "fsmgen_generate: ${description} and ${owner} have the same name "
            "and the same output folder ${output_dir}; give one of them an "
            "OUTPUT_DIRECTORY of its own")
  endif()
  set_property(GLOBAL PROPERTY "${property}" "${description}")
endfunction()
