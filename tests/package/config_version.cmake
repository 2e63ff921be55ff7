# The package refuses a CMake older than 3.25 with a message that names
# both versions, before it defines anything. cmake -P with CONFIG (the
# path of fsmgenConfig.cmake) defined.
cmake_minimum_required(VERSION 3.25)

set(CMAKE_FIND_PACKAGE_NAME fsmgen)
set(CMAKE_VERSION 3.24.3)
include("${CONFIG}")
if(NOT DEFINED fsmgen_FOUND OR fsmgen_FOUND OR TARGET fsmgen::fsmgen
   OR COMMAND fsmgen_generate)
  message(FATAL_ERROR "CMake ${CMAKE_VERSION}: the package was found "
                      "(fsmgen_FOUND '${fsmgen_FOUND}')")
endif()
set(expected "needs CMake 3\\.25 or later.*; this is CMake 3\\.24\\.3$")
if(NOT fsmgen_NOT_FOUND_MESSAGE MATCHES "${expected}")
  message(FATAL_ERROR "CMake ${CMAKE_VERSION}: the message is "
                      "'${fsmgen_NOT_FOUND_MESSAGE}'")
endif()
