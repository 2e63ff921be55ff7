# Makes the VS Code extension's .vsix (cmake -P, the build step of the
# target fsmgen_vscode_extension): lays out the package's folder STAGE anew
# with the extension's files from SOURCE, the versioned manifest MANIFEST,
# the TextMate grammar and the packages the extension runs with (those of
# the extension's lock file that are not dev-only, from the extension's
# node_modules that scripts/setup.sh installs), then has vsce pack the
# folder into OUTPUT.
foreach(variable SOURCE STAGE MANIFEST NODE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "vscode_package.cmake: ${variable} is not set")
  endif()
endforeach()
if(NOT EXISTS "${NODE}")
  message(FATAL_ERROR "node was not found: run scripts/setup.sh, which "
                      "installs it")
endif()
set(extension "${SOURCE}/editors/vscode")
set(vsce "${extension}/node_modules/@vscode/vsce/vsce")
if(NOT EXISTS "${vsce}")
  message(FATAL_ERROR "${vsce} is missing: run scripts/setup.sh, which "
                      "installs the extension's npm packages")
endif()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY "${extension}/extension.js" "${extension}/README.md"
          "${extension}/language-configuration.json"
          "${SOURCE}/editors/textmate/fsm.tmLanguage.json"
     DESTINATION "${STAGE}")
file(COPY_FILE "${MANIFEST}" "${STAGE}/package.json")
file(COPY_FILE "${SOURCE}/cmake/debian/copyright" "${STAGE}/LICENSE.txt")

# Each package at the top of node_modules (a nested one comes with the
# folder it is nested in) that the extension needs when it runs.
file(READ "${extension}/package-lock.json" lock)
string(JSON packages GET "${lock}" packages)
string(JSON count LENGTH "${packages}")
math(EXPR last "${count} - 1")
set(runtime "")
foreach(index RANGE ${last})
  string(JSON name MEMBER "${packages}" ${index})
  if(NOT name MATCHES "^node_modules/(@[^/]+/)?[^/]+$")
    continue()
  endif()
  string(JSON dev ERROR_VARIABLE no_dev GET "${packages}" "${name}" dev)
  if(no_dev OR NOT dev)
    if(NOT IS_DIRECTORY "${extension}/${name}")
      message(FATAL_ERROR "${extension}/${name} is missing: run "
                          "scripts/setup.sh")
    endif()
    get_filename_component(parent "${STAGE}/${name}" DIRECTORY)
    file(COPY "${extension}/${name}" DESTINATION "${parent}")
    list(APPEND runtime "${name}")
  endif()
endforeach()
if(NOT runtime)
  message(FATAL_ERROR "no run-time package in ${extension}/package-lock.json")
endif()

execute_process(
  COMMAND "${NODE}" "${vsce}" package --out "${OUTPUT}"
          --allow-missing-repository
  WORKING_DIRECTORY "${STAGE}"
  INPUT_FILE /dev/null
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "vsce could not pack ${STAGE} (${result})")
endif()
