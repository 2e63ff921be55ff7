// Writes the implementation file: the version string, the static state
// instances, the default event handlers, one function per transition and
// the default constructor.
#pragma once

#include <string>

#include "writer/output_file.h"

void WriteImplementation(OutputFile& out, const std::string& headerFileName);
