// What one run of a description shares across the reader, the model and the
// front ends: the line counter, the two message streams, and the single way
// a run ends.
#pragma once

#include <cstdio>
#include <new>
#include <utility>

// 1 plus the number of newlines consumed so far; advanced only by the
// scanner, printed by every line-numbered message.
extern int LineNumber;

// Where stray characters and the line-numbered messages go: standard output
// for fsmgen, standard error for the tools whose standard output carries
// their product.
extern FILE* MessageOut;

// Where fatal messages go (scanner conditions, files that cannot be opened
// or written, a diagram that cannot be laid out): standard error, unless a
// test or the fuzzer catches them.
extern FILE* ErrorOut;

// Thrown by EndRun and caught by RunProtected, so that every end of a run
// (scanner fatal, parse result, model check, writer error) leaves through
// one place that tests and the fuzzer can intercept.
struct RunEnded {
  int status;
};

// Ends the run with the given exit status. Does not return.
[[noreturn]] void EndRun(int status);

// Reports on ErrorOut that the memory for the model ran out; returns the
// status of a fatal condition, 2.
int ReportOutOfMemory();

// Runs work and returns 0, or the status of an EndRun inside it. Memory
// that runs out ends the run too, with a message, not with an abort.
template <typename Work>
int RunProtected(Work&& work) {
  try {
    std::forward<Work>(work)();
    return 0;
  } catch (const RunEnded& end) {
    return end.status;
  } catch (const std::bad_alloc&) {
    return ReportOutOfMemory();
  }
}
