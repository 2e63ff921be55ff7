# The fsmgen package: the imported executables fsmgen::fsmgen and
# fsmgen::fsmgen-dot, and the function fsmgen_generate.
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/fsmgenGenerate.cmake")
