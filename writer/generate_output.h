// The code writer's entry: names, opens and writes both output files.
#pragma once

// At the closing brace of a description: creates the implementation file
// and the header, writes and closes the header and writes the implementation
// text. The implementation file stays open until CloseOutputFiles.
void GenerateOutput();

// Completes and closes the implementation file at the end of a run; returns
// status, or 1 when a run that had succeeded could not complete the file
// (the error is reported either way).
int CloseOutputFiles(int status);
