// Writes the header file: the state base class, one class per state and
// superstate in pre-order, and the machine class.
#pragma once

#include "writer/output_file.h"

void WriteHeader(OutputFile& out);
