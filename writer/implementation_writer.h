// Writes the implementation file: the version string, the static state
// instances, the default event handlers, one function per transition and
// the default constructor.
#pragma once

#include <string>

#include "writer/output_file.h"

void WriteImplementation(OutputFile& out, const std::string& headerFileName);

// The version text as the body of a C++ string literal: backslashes and
// double quotes escaped, everything else as it stands.
std::string EscapeVersion(const std::string& text);
