# fsmgen_add_format_check(<name> <description>...)
#
# Adds the test <name>, which runs fsmgen-fmt --check --diff over the given
# descriptions (relative paths are taken from the current source folder):
# it fails, showing the diff, when one of them is not laid out the one way
# (fsmgen-fmt -i <file> formats it), or does not parse.
function(fsmgen_add_format_check name)
  if(ARGC LESS 2)
    message(FATAL_ERROR "fsmgen_add_format_check: no description given")
  endif()
  set(files)
  foreach(description IN LISTS ARGN)
    get_filename_component(path ${description} ABSOLUTE
                           BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${path})
  endforeach()
  add_test(NAME ${name}
           COMMAND fsmgen::fsmgen-fmt --check --diff ${files})
endfunction()
