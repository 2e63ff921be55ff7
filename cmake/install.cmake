# What cmake --install puts in place: the five executables, their manual pages,
# and the CMake package that lets another project find_package(fsmgen) and
# call fsmgen_generate.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(FSMGEN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/fsmgen)

install(TARGETS fsmgen fsmgen-dot fsmgen-sim fsmgen-check fsmgen-fmt
        EXPORT fsmgenTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/fsmgen.1 docs/fsmgen-dot.1 docs/fsmgen-sim.1
              docs/fsmgen-check.1 docs/fsmgen-fmt.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(EXPORT fsmgenTargets NAMESPACE fsmgen::
        DESTINATION ${FSMGEN_PACKAGE_DIR})
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/fsmgenConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES cmake/fsmgenConfig.cmake cmake/fsmgenGenerate.cmake
              cmake/fsmgenRun.cmake cmake/fsmgenPictures.cmake
              cmake/fsmgenPicture.cmake cmake/fsmgenFormatCheck.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/fsmgenConfigVersion.cmake
        DESTINATION ${FSMGEN_PACKAGE_DIR})

# Editor highlighting: the Vim syntax and file-type detection where Vim
# looks for system-wide additions, and the TextMate grammar with the
# manifest that makes its folder a VS Code extension.
install(FILES editors/vim/syntax/fsm.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax)
install(FILES editors/vim/ftdetect/fsm.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftdetect)
install(FILES editors/textmate/fsm.tmLanguage.json
              editors/textmate/package.json
              editors/textmate/language-configuration.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fsmgen/textmate)
