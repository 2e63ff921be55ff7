// What one run of a description shares across the reader, the model and the
// writers: the line counter, the stream for line-numbered messages, and the
// single way a run ends.
#pragma once

#include <cstdio>

// 1 plus the number of newlines consumed so far; advanced only by the
// scanner, printed by every line-numbered message.
extern int LineNumber;

// Where stray characters and the line-numbered messages go: standard output
// for fsmgen, standard error for the tools whose standard output carries
// their product.
extern FILE* MessageOut;

// Thrown by EndRun and caught by RunDescription, so that every end of a run
// (scanner fatal, parse result, model check, writer error) leaves through
// one place that tests and the fuzzer can intercept.
struct RunEnded {
  int status;
};

// Ends the run with the given exit status. Does not return.
[[noreturn]] void EndRun(int status);
