// fsmgen: reads one state-machine description on standard input and writes
// the header and implementation files of its C++ code.
#include <cstdio>

#include "reader/reader.h"
#include "writer/generate_output.h"

int main() {
  RunSettings settings;
  settings.complete = GenerateOutput;
  settings.scanAhead = true;
  return CloseOutputFiles(RunDescription(stdin, settings));
}
