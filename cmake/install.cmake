# What cmake --install puts in place: the six executables and an internal
# one, their manual pages, the copyright and changelog, and the CMake
# package that lets another project find_package(fsmgen) and call
# fsmgen_generate.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(FSMGEN_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/fsmgen)

install(TARGETS fsmgen fsmgen-dot fsmgen-sim fsmgen-check fsmgen-fmt fsmgen-lsp
                fsmgen-trace fsmgen-cov fsmgen-test
        EXPORT fsmgenTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program fsmgen_generate runs to make the compiled copy of a generated
# file, which no user runs: beside the package's other internals.
install(TARGETS fsmgen-line-directives
        EXPORT fsmgenTargets
        RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/fsmgen)

# Installed documents are gzipped, as Debian's policy wants of manual pages
# and changelogs (man reads them as they are): each <file>.gz in the build
# tree's folder doc/, written when its text changes.
find_program(FSMGEN_GZIP gzip REQUIRED)
function(fsmgen_gzipped result)
  set(gzipped "")
  foreach(file IN LISTS ARGN)
    get_filename_component(file "${file}" ABSOLUTE
                           BASE_DIR "${PROJECT_SOURCE_DIR}")
    get_filename_component(name "${file}" NAME)
    set(output "${PROJECT_BINARY_DIR}/doc/${name}.gz")
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" "-DGZIP=${FSMGEN_GZIP}" "-DINPUT=${file}"
              "-DOUTPUT=${output}"
              -P "${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake"
      DEPENDS "${file}" "${PROJECT_SOURCE_DIR}/cmake/gzip_file.cmake"
      COMMENT "Compressing ${name}"
      VERBATIM)
    list(APPEND gzipped "${output}")
  endforeach()
  set(${result} ${gzipped} PARENT_SCOPE)
endfunction()

# What the package's documentation folder holds: the copyright and the
# changelog, whose entry names this version.
set(FSMGEN_PACKAGE_CONTACT "fsmgen maintainers <fsmgen@localhost>" CACHE
    STRING "The maintainer of the Debian package and of its changelog")
set(FSMGEN_RELEASE_DATE "Wed, 16 Dec 2026 00:00:00 +0000")
configure_file(cmake/debian/changelog.in
               ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)

# Writes text to path unless path holds it already, so that what is built
# from path is built again only when its text changes.
function(fsmgen_write_changed path text)
  set(written "")
  if(EXISTS "${path}")
    file(READ "${path}" written)
  endif()
  if(NOT written STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()

# The manual pages as installed: the source of each page's .TH line,
# "fsmgen", gets the project's version, which no page repeats. Each is
# written again (and gzipped again) only when its text changes.
function(fsmgen_versioned_pages result)
  set(pages "")
  foreach(page IN LISTS ARGN)
    set(path "${PROJECT_SOURCE_DIR}/${page}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    file(READ "${path}" text)
    string(REGEX REPLACE "^(\\.TH [^\n]* \"fsmgen)\"" "\\1 ${PROJECT_VERSION}\""
           versioned "${text}")
    if(versioned STREQUAL text)
      message(FATAL_ERROR "${page}: its first line is no .TH line with the "
                          "source \"fsmgen\"")
    endif()
    get_filename_component(name "${page}" NAME)
    set(output "${PROJECT_BINARY_DIR}/man/${name}")
    fsmgen_write_changed("${output}" "${versioned}")
    list(APPEND pages "${output}")
  endforeach()
  set(${result} ${pages} PARENT_SCOPE)
endfunction()

fsmgen_versioned_pages(pages docs/fsmgen.1 docs/fsmgen-dot.1
                       docs/fsmgen-sim.1 docs/fsmgen-check.1 docs/fsmgen-fmt.1
                       docs/fsmgen-lsp.1 docs/fsmgen-trace.1
                       docs/fsmgen-cov.1 docs/fsmgen-test.1)
fsmgen_gzipped(manual_pages ${pages})
fsmgen_gzipped(changelog ${PROJECT_BINARY_DIR}/debian/changelog)
add_custom_target(fsmgen_documents ALL DEPENDS ${manual_pages} ${changelog})
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES cmake/debian/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME fsmgen)
install(EXPORT fsmgenTargets NAMESPACE fsmgen::
        DESTINATION ${FSMGEN_PACKAGE_DIR})
write_basic_package_version_file(
  ${CMAKE_CURRENT_BINARY_DIR}/fsmgenConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES cmake/fsmgenConfig.cmake cmake/fsmgenGenerate.cmake
              cmake/fsmgenRun.cmake cmake/fsmgenPictures.cmake
              cmake/fsmgenPicture.cmake cmake/fsmgenFormatCheck.cmake
              cmake/fsmgenTests.cmake cmake/fsmgenTestSuite.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/fsmgenConfigVersion.cmake
        DESTINATION ${FSMGEN_PACKAGE_DIR})

# Editor highlighting: the Vim syntax and file-type detection where Vim
# looks for system-wide additions, and the TextMate grammar for editors
# that take one (the VS Code extension is a .vsix of its own, see
# cmake/vscode_extension.cmake).
install(FILES editors/vim/syntax/fsm.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/syntax)
install(FILES editors/vim/ftdetect/fsm.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftdetect)
install(FILES editors/vim/ftplugin/fsm.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/ftplugin)
install(FILES editors/vim/compiler/fsmgen-check.vim
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vim/vimfiles/compiler)
install(FILES editors/textmate/fsm.tmLanguage.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/fsmgen/textmate)
