// What one run of a description shares across the reader, the model and the
// front ends: the line counter, the two message streams, the record of a
// refusal, and the single way a run ends.
#pragma once

#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

// 1 plus the number of newlines consumed so far; advanced only by the
// scanner, printed by every line-numbered message.
extern int LineNumber;

// Where stray characters and the line-numbered messages go: standard output
// for fsmgen, standard error for the tools whose standard output carries
// their product, nowhere (null) for the checker, which reads the refusal's
// record instead. Set for a run by RunDescription from its settings.
extern FILE* MessageOut;

// Where fatal messages go (scanner conditions, files that cannot be opened
// or written, a diagram that cannot be laid out): standard error, or
// nowhere (null) for the checker. Set for a run by RunDescription.
extern FILE* ErrorOut;

// Why a run refused its description or could not finish it, as printed,
// with what it was and the names it is about, set where the refusal is
// made, so that no reader of the record need parse the message.
struct Refusal {
  enum Channel { kMessages, kErrors };
  enum Kind {
    kNone,  // no refusal: the run was accepted, or ended by EndRun
    // A token the grammar cannot take where it stands; the syntax-only
    // parse (RunSyntax, ReadTokens) gives the tokens it expected there.
    kSyntaxError,
    // The model's checks, one kind each; names holds the name checked.
    kUndeclaredSuperstate,    // "A : S" with no head of S before it
    kUndeclaredInitial,       // at the closing brace: no state of that name
    kUndeclaredTarget,        // at the closing brace: no state of that name
    kSuperstateAsPlainState,  // a plain state's head names a superstate
    kSuperstateAsTarget,      // a target, or the state '*' stays in
    kSuperstateAsInitial,     // at the closing brace
    kPlainStateAsSuperstate,  // "(A)" where A is a plain state
    kPlainStateAsParent,      // "B : A" where A is a plain state
    kRedefined,               // a record registered twice (never met)
    kScannerFatal,            // a token too long, the scanner's memory
    kOutputFile,              // names holds the file that cannot be opened
    kOutOfMemory,
  };
  Kind kind = kNone;
  std::vector<std::string> names;  // what the refusal is about
  int status = 0;                  // the run's exit status, 1 or 2
  // The line the message names (0 where it names none) and the column of
  // the token it is about (0 where it is not known).
  int line = 0;
  int column = 0;
  std::string message;          // the text as printed, without its newline
  Channel channel = kMessages;  // MessageOut or ErrorOut
};

// Thrown by EndRun and Refuse and caught by RunProtected, so that every end
// of a run (scanner fatal, parse result, model check, writer error) leaves
// through one place that tests and the fuzzer can intercept.
struct RunEnded {
  Refusal refusal;  // its status is the run's, 0 for an accepted run
};

// Ends the run with the given exit status and no message. Does not return.
[[noreturn]] void EndRun(int status);

// Prints the refusal's message and a newline on its channel (when that
// stream is set) and ends the run with its status. Does not return.
[[noreturn]] void Refuse(Refusal refusal);

// The refusal of a run whose memory ran out, printed as Refuse prints it.
Refusal OutOfMemory();

// Runs work and returns 0, or the status of an EndRun or Refuse inside it,
// whose record goes to *refused when given. Memory that runs out ends the
// run too, with a message, not with an abort.
template <typename Work>
int RunProtected(Work&& work, Refusal* refused = nullptr) {
  Refusal refusal;
  try {
    std::forward<Work>(work)();
  } catch (RunEnded& end) {
    refusal = std::move(end.refusal);
  } catch (const std::bad_alloc&) {
    refusal = OutOfMemory();
  }
  const int status = refusal.status;
  if (refused != nullptr) *refused = std::move(refusal);
  return status;
}
