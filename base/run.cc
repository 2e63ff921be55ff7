#include "base/run.h"

int LineNumber = 1;
FILE* MessageOut = stdout;
FILE* ErrorOut = stderr;

void EndRun(int status) { throw RunEnded{status}; }

int ReportOutOfMemory() {
  std::fputs("out of dynamic memory\n", ErrorOut);
  return 2;
}
