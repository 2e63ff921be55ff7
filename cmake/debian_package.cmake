# cpack -G DEB (make package): fsmgen_<version>_<arch>.deb with what
# cmake --install puts in place, under /usr: the gzipped manual pages and
# changelog, the copyright and lintian's overrides (cmake/debian/, each
# with its reason) included. Its Depends come from the shared libraries the
# six programs use (dpkg-shlibdeps); fsmgen-sim and fsmgen_add_pictures
# run Graphviz's dot, which the package recommends.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fsmgen)
set(CPACK_PACKAGE_VENDOR fsmgen)
set(CPACK_PACKAGE_CONTACT "${FSMGEN_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "generator of C++ state-machine code from a description")
# The lines below the summary; CPack indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "fsmgen reads a small declarative description of a finite-state machine
and writes a C++ header and implementation that implement it with the
State pattern. fsmgen-check reports what would make the code fail,
fsmgen-dot draws the machine as a Graphviz graph, fsmgen-sim writes
a page that runs it in a browser, fsmgen-fmt lays a description out
in its one layout and fsmgen-lsp is the language server that gives
editors the checker's findings, formatting and navigation of names.
fsmgen-trace writes a wrapper that records what a running program's
machine did, for fsmgen-sim to replay, and fsmgen-cov reports which
transitions such traces took, also as lcov's tracefile.
fsmgen-test writes a machine's own test suite from its description.
The package holds the nine programs,
their manual pages, a CMake package (find_package) and highlighting for
Vim and TextMate editors.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS graphviz)
set(CPACK_STRIP_FILES ON)
include(CPack)
