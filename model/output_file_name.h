// The names of the files fsmgen writes for the model's machine, which the
// checker also needs: a Header item may name one of them.
#pragma once

#include <string>

// The name of an output file: the machine name, a dot and extension, its
// first character lowered.
std::string OutputFileName(const char* extension);
