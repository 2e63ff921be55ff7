// The code writer's entry: names, opens and writes both output files.
#pragma once

#include <string>

// At the closing brace of a description: creates the implementation file
// and the header, writes and closes the header and writes the implementation
// text. The implementation file stays open until CloseOutputFiles.
void GenerateOutput();

// The name of an output file: the machine name, a dot and extension, its
// first character lowered.
std::string OutputFileName(const char* extension);

// Completes and closes the implementation file at the end of a run; returns
// status, or 1 when a run that had succeeded could not complete the file
// (the error is reported either way).
int CloseOutputFiles(int status);
