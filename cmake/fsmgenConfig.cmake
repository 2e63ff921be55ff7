# The fsmgen package: the imported executables fsmgen::fsmgen,
# fsmgen::fsmgen-dot, fsmgen::fsmgen-sim, fsmgen::fsmgen-check,
# fsmgen::fsmgen-fmt, fsmgen::fsmgen-lsp, fsmgen::fsmgen-trace,
# fsmgen::fsmgen-cov and fsmgen::fsmgen-test, the internal
# fsmgen::fsmgen-line-directives that fsmgen_generate runs, and the
# functions fsmgen_generate, fsmgen_add_pictures, fsmgen_add_format_check
# and fsmgen_add_tests.
#
# It needs CMake 3.25 or later: the scripts that run fsmgen and draw the
# pictures at build time ask for it. An older CMake finds no package, with
# a message that says so.
if(CMAKE_VERSION VERSION_LESS 3.25)
  set(${CMAKE_FIND_PACKAGE_NAME}_FOUND FALSE)
  string(CONCAT ${CMAKE_FIND_PACKAGE_NAME}_NOT_FOUND_MESSAGE
         "fsmgen needs CMake 3.25 or later to build with fsmgen_generate "
         "and fsmgen_add_pictures; this is CMake ${CMAKE_VERSION}")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenGenerate.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenPictures.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenFormatCheck.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenTests.cmake")
