// The one reader of traces (docs/traces.md): a trace's lines read one at a
// time, each either its head, an event, or a malformed line with what is
// wrong with it. Every program that reads traces reads them through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The version of the format this reader reads and the writers write.
constexpr int kTraceFormatVersion = 1;
// The longest line a reader takes, newline excluded.
constexpr size_t kTraceLineLimit = 65536;

// The first line of a trace.
struct TraceHead {
  int version = kTraceFormatVersion;
  std::string machine;
  std::string digest;
};

// One event line.
struct TraceStep {
  size_t line = 0;  // its line number in the trace
  std::string event;
  std::string from;
  std::string to;
  std::optional<uint64_t> seq;
  std::optional<uint64_t> time;
};

// A malformed line: its number and what is wrong, as a sentence without a
// full stop.
struct TraceProblem {
  size_t line = 0;
  std::string what;
};

// Reads the lines of one trace in order. The head is known once the first
// line was one; a line of a version this reader does not know ends the
// trace: every line after it is ignored.
class TraceReader {
 public:
  enum class Kind { kHead, kStep, kProblem, kIgnored };
  struct Line {
    Kind kind;
    TraceStep step;  // for kStep
    // For kProblem; for a kStep on the first line, that it is no head.
    std::optional<TraceProblem> problem;
  };

  // The next line, its newline removed; tooLong when the line was longer
  // than kTraceLineLimit (text then holds its beginning, or nothing).
  Line Read(std::string_view text, bool tooLong = false);
  // The same into line, whose strings keep their memory from the line
  // before: an event as the writers write it is read without allocating.
  void Read(std::string_view text, bool tooLong, Line& line);

  size_t lines() const { return line_; }
  const std::optional<TraceHead>& head() const { return head_; }

 private:
  size_t line_ = 0;
  bool ended_ = false;
  std::optional<TraceHead> head_;
};

// Reads a whole trace from in, calling onStep for each event and onProblem
// for each malformed line, in line order; a read the system interrupts is
// made again. Returns false when reading in failed (errno tells why).
using TraceStepVisit = std::function<void(const TraceStep&)>;
using TraceProblemVisit = std::function<void(const TraceProblem&)>;
bool ReadTraceFile(FILE* in, TraceReader& reader, const TraceStepVisit& onStep,
                   const TraceProblemVisit& onProblem);
// Cuts a trace's bytes, as they come, into lines for a reader, each cut at
// kTraceLineLimit: ReadTraceFile's way, for a trace that grows.
class TraceLineCutter {
 public:
  TraceLineCutter(TraceReader& reader, const TraceStepVisit& onStep,
                  const TraceProblemVisit& onProblem)
      : reader_(reader), onStep_(onStep), onProblem_(onProblem) {}
  void Feed(std::string_view bytes);
  // The last line, when no newline ends it.
  void Finish();

 private:
  void Take();
  TraceReader& reader_;
  TraceReader::Line line_;  // the line read last, its memory kept
  const TraceStepVisit& onStep_;
  const TraceProblemVisit& onProblem_;
  std::string text_;
  bool tooLong_ = false;
};

// The same for a trace's text in memory.
void ReadTraceText(std::string_view text, TraceReader& reader,
                   const TraceStepVisit& onStep,
                   const TraceProblemVisit& onProblem);

// A malformed line as the programs report it: "<name>:<line>: <what>".
std::string TraceProblemMessage(std::string_view name,
                                const TraceProblem& problem);

// Whether a trace's head names the machine and digest of a description:
// empty when it does, else why not, naming both ("a trace of X with digest
// D, not of this description's Y with digest E", or that it has no head).
std::string TraceHeadMismatch(const std::optional<TraceHead>& head,
                              std::string_view machine,
                              std::string_view digest);

// The lines of a trace as its writers write them, newline included.
std::string TraceHeadLine(std::string_view machine, std::string_view digest);
std::string TraceStepLine(const TraceStep& step);
