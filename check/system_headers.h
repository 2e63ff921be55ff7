// The system headers that a generated header can hide: fsmgen names the
// header after the machine, in the output folder, and a build that makes
// that folder an include folder then finds it for #include <name.h>.
#pragma once

#include <string_view>

// Whether a file of this name in an include folder hides a header of the
// C or C++ standard library or of POSIX: file is "time.h", not a path.
bool IsSystemHeader(std::string_view file);
