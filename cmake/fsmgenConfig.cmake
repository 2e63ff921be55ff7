# The fsmgen package: the imported executables fsmgen::fsmgen,
# fsmgen::fsmgen-dot, fsmgen::fsmgen-sim and fsmgen::fsmgen-check, and the
# functions fsmgen_generate and fsmgen_add_pictures.
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenGenerate.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenPictures.cmake")
