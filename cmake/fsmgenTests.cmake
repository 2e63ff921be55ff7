# fsmgen_add_tests(<test-target> <description> SUITE <file>
#                  [FRAMEWORK gtest|doctest])
#
# Builds the test program <test-target> from the kept suite <file> (in the
# source tree, relative paths from the current source folder), the machine
# that fsmgen generates from the current description (fsmgen_generate) and
# the recording context's stand-in headers that fsmgen-test writes from it
# at every build, and registers each of its cases with CTest
# (gtest_discover_tests, or doctest_discover_tests for doctest). The suite
# is a snapshot: it is never rewritten by a build, except the first, which
# writes it when the file does not exist yet and says so. After an edit of
# the description, the build says which rows of the suite differ, and the
# cases of those rows fail, naming the target <test-target>_update, which
# writes the suite again from the current description.
#
# Expects the imported or aliased executables fsmgen::fsmgen and
# fsmgen::fsmgen-test; GoogleTest (find_package(GTest)) or doctest
# (find_package(doctest)) is found here.
function(fsmgen_add_tests target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SUITE;FRAMEWORK" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "fsmgen_add_tests: unexpected arguments "
                        "${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SUITE)
    message(FATAL_ERROR "fsmgen_add_tests: SUITE <file> is needed")
  endif()
  set(framework "${arg_FRAMEWORK}")
  if(framework STREQUAL "")
    set(framework gtest)
  endif()
  if(NOT framework MATCHES "^(gtest|doctest)$")
    message(FATAL_ERROR "fsmgen_add_tests: FRAMEWORK takes gtest or doctest, "
                        "not ${framework}")
  endif()
  if(NOT TARGET fsmgen::fsmgen-test)
    message(FATAL_ERROR "fsmgen_add_tests: the executable fsmgen::fsmgen-test "
                        "is not defined; call find_package(fsmgen) first")
  endif()
  get_filename_component(description "${description}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(suite "${arg_SUITE}" ABSOLUTE
                         BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/${target}_suite")
  set(context "${folder}/context")

  # The kept suite is compiled through a file that includes it, so that no
  # build rule owns it and no clean removes it.
  set(unit "${folder}/${target}_suite.cpp")
  file(CONFIGURE OUTPUT "${unit}"
       CONTENT "// The kept suite of ${target}, as fsmgen_add_tests builds it.\n#include \"${suite}\"\n")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fsmgenTestSuite.cmake")
  set(run ${CMAKE_COMMAND} "-DTOOL=$<TARGET_FILE:fsmgen::fsmgen-test>"
          "-DDESCRIPTION=${description}" "-DSUITE=${suite}"
          "-DFOLDER=${context}" "-DFRAMEWORK=${framework}"
          "-DUPDATE=${target}_update")
  # At every build: the stand-ins from the current description, the suite
  # when it is missing, and the rows that differ.
  add_custom_target(${target}_context
                    COMMAND ${run} -DMODE=build -P "${script}"
                    DEPENDS "${description}" VERBATIM)
  add_custom_target(${target}_update
                    COMMAND ${run} -DMODE=update -P "${script}"
                    VERBATIM)

  add_executable(${target} "${unit}")
  add_dependencies(${target} ${target}_context)
  fsmgen_generate(${target} "${description}"
                  OUTPUT_DIRECTORY "${folder}/machine")
  # The stand-ins before the description's folder, where the real headers
  # may be; the context first in every file, for a machine whose header
  # includes no stand-in.
  target_include_directories(${target} BEFORE PRIVATE "${context}")
  target_compile_options(${target} PRIVATE
    "$<IF:$<CXX_COMPILER_ID:MSVC>,/FI${context}/fsmgen_test_context.h,SHELL:-include ${context}/fsmgen_test_context.h>")
  target_compile_definitions(${target} PRIVATE
                             "FSMGEN_TEST_UPDATE=\"${target}_update\"")
  if(framework STREQUAL "gtest")
    find_package(GTest REQUIRED)
    include(GoogleTest)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
    gtest_discover_tests(${target} NO_PRETTY_VALUES)
  else()
    find_package(doctest REQUIRED)
    include(doctest)
    target_link_libraries(${target} PRIVATE doctest::doctest)
    doctest_discover_tests(${target})
  endif()
endfunction()
