# The fsmgen package: the imported executables fsmgen::fsmgen,
# fsmgen::fsmgen-dot and fsmgen::fsmgen-sim, and the functions
# fsmgen_generate and fsmgen_add_pictures.
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenGenerate.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenPictures.cmake")
