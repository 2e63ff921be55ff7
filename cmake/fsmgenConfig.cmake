# The fsmgen package: the imported executables fsmgen::fsmgen,
# fsmgen::fsmgen-dot, fsmgen::fsmgen-sim, fsmgen::fsmgen-check and
# fsmgen::fsmgen-fmt, and the functions fsmgen_generate, fsmgen_add_pictures
# and fsmgen_add_format_check.
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenGenerate.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenPictures.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenFormatCheck.cmake")
