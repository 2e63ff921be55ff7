/*
 * Defines the shared line counter and message stream, and ends a run by throwing RunEnded.
 */
#include "model/run.h"

int LineNumber = 1;
FILE* MessageOut = stdout;

void EndRun(int status) { throw RunEnded{status}; }
