# The VS Code extension as a build product, fsmgen-<version>.vsix at the
# top of the build tree (target fsmgen_vscode_extension, which make package
# builds): editors/vscode/ with the TextMate grammar of editors/textmate/,
# its manifest carrying the project's version in place of the one the
# folder has for use from the source tree, packed by the vsce that
# editors/vscode/package.json pins.
find_program(FSMGEN_NODE node)
set(FSMGEN_VSCODE_DIR "${PROJECT_SOURCE_DIR}/editors/vscode")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${FSMGEN_VSCODE_DIR}/package.json")
file(READ "${FSMGEN_VSCODE_DIR}/package.json" manifest)
string(JSON versioned SET "${manifest}" version "\"${PROJECT_VERSION}\"")
set(FSMGEN_VSCODE_MANIFEST "${PROJECT_BINARY_DIR}/vscode/package.json")
fsmgen_write_changed("${FSMGEN_VSCODE_MANIFEST}" "${versioned}\n")

set(FSMGEN_VSIX "${PROJECT_BINARY_DIR}/fsmgen-${PROJECT_VERSION}.vsix")
add_custom_command(
  OUTPUT "${FSMGEN_VSIX}"
  COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${PROJECT_SOURCE_DIR}"
          "-DSTAGE=${PROJECT_BINARY_DIR}/vscode/extension"
          "-DMANIFEST=${FSMGEN_VSCODE_MANIFEST}" "-DNODE=${FSMGEN_NODE}"
          "-DOUTPUT=${FSMGEN_VSIX}"
          -P "${PROJECT_SOURCE_DIR}/cmake/vscode_package.cmake"
  DEPENDS "${PROJECT_SOURCE_DIR}/cmake/vscode_package.cmake"
          "${FSMGEN_VSCODE_MANIFEST}"
          "${FSMGEN_VSCODE_DIR}/extension.js"
          "${FSMGEN_VSCODE_DIR}/README.md"
          "${FSMGEN_VSCODE_DIR}/language-configuration.json"
          "${FSMGEN_VSCODE_DIR}/package-lock.json"
          "${PROJECT_SOURCE_DIR}/editors/textmate/fsm.tmLanguage.json"
          "${PROJECT_SOURCE_DIR}/cmake/debian/copyright"
  COMMENT "Packing the VS Code extension fsmgen-${PROJECT_VERSION}.vsix"
  VERBATIM)
add_custom_target(fsmgen_vscode_extension DEPENDS "${FSMGEN_VSIX}")
