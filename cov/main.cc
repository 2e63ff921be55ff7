// fsmgen-cov: reads a state-machine description and traces of its runs
// (docs/traces.md) and reports which transitions of each plain state the
// runs took, in the terminal's table, Markdown, JSON or lcov's tracefile.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_file.h"
#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "cov/coverage_count.h"
#include "cov/coverage_report.h"
#include "model/model.h"
#include "reader/tool_reading.h"
#include "traces/description_digest.h"
#include "traces/trace_reader.h"

namespace {

const char kProgram[] = "fsmgen-cov";

const char kHelp[] =
    "usage: fsmgen-cov [--format=table|markdown|json|lcov] "
    "[--fail-under=PCT] description trace...\n"
    "\n"
    "Reads one state-machine description and the traces of its runs (as the\n"
    "wrapper of fsmgen-trace writes them; - for standard input) and reports\n"
    "which transitions of each plain state the runs took: its own and those\n"
    "it inherits from its superstates, once per plain state, with how often\n"
    "each was taken, how often each state was entered, and the events\n"
    "fired that a state ignores.\n"
    "\n"
    "  --format=table     the terminal's table (the default)\n"
    "  --format=markdown  a Markdown table, for a pull request\n"
    "  --format=json      one JSON document\n"
    "  --format=lcov      an lcov tracefile over the description's lines: a\n"
    "                     line's count is the sum over the plain states that\n"
    "                     take its transition, a branch for each of them\n"
    "  --fail-under=PCT   exit 1 when fewer than PCT percent of the\n"
    "                     transitions were taken, naming those never taken\n"
    "  -h, --help         print this text\n"
    "  --version          print the version\n"
    "\n"
    "A trace of another description (its head names another machine or\n"
    "digest) is refused, naming both digests. A malformed line, or an event\n"
    "of a state or event the description has not, is named on standard\n"
    "error with its line and left out of the counts.\n"
    "Exit status: 0 report written, 1 description or trace refused, below\n"
    "--fail-under or output failed, 2 input unreadable or wrong command\n"
    "line.\n";

// The whole text must parse as a number between 0 and 100. For example, "71.5" is accepted, "71%"
// is refused because parsing stops at '%', and "150" is refused because it parses but is out of
// range.
bool ReadPercent(std::string_view text, double& percent) {
  const char* end = text.data() + text.size();
  const auto read = std::from_chars(text.data(), end, percent);
  return !text.empty() && read.ptr == end && read.ec == std::errc() &&
         percent >= 0 && percent <= 100;
}

// Counts one trace; 1 when it is of another description, 2 when it cannot
// be read.
int CountTrace(const char* path, const std::string& digest,
               CoverageCount& count) {
  FILE* in = OpenInput(path, kProgram);
  // When the input cannot be opened, this returns 2, the status for unreadable input.
  if (in == nullptr) return 2;
  const std::string name = InputName(path);
  TraceReader reader;
  // The head is compared with the description once. The first time is at the first step or, for a
  // trace without steps, after reading. Once other is set, no later step of that trace is counted
  // or reported.
  bool checked = false;
  bool other = false;
  const auto check = [&]() {
    if (checked) return;
    checked = true;
    // A trace with no head is never refused, because the result only counts when reader.head() is
    // set.
    const std::string mismatch =
        TraceHeadMismatch(reader.head(), Model.FsmName, digest);
    if (reader.head() && !mismatch.empty()) {
      std::fprintf(ErrorOut, "%s: %s: %s\n", kProgram, name.c_str(),
                   mismatch.c_str());
      other = true;
    }
  };
  // This is called once per trace, before any of its steps are counted.
  count.BeginTrace();
  const bool read = ReadTraceFile(
      in, reader,
      [&](const TraceStep& step) {
        check();
        std::string problem;
        // A step the count rejects is named with its line on standard error and left out of the
        // counts. Reading then goes on.
        if (!other && !count.Count(step, problem))
          std::fprintf(ErrorOut, "%s\n",
                       TraceProblemMessage(name, {step.line, problem}).c_str());
      },
      [&](const TraceProblem& problem) {
        // A malformed line is reported and skipped; the rest of the trace is still read.
        std::fprintf(ErrorOut, "%s\n",
                     TraceProblemMessage(name, problem).c_str());
      });
  // This covers a trace whose head was read but that has no steps.
  check();
  CloseInput(in);
  // When the read fails, the status is 2, whatever happened to the head comparison.
  if (!read) {
    std::fprintf(ErrorOut, "%s: %s: %s\n", kProgram, name.c_str(),
                 std::strerror(errno));
    return 2;
  }
  return other ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // This is the index of the chosen value in "table|markdown|json|lcov", so 0 is the table and 3
  // is lcov. The switch below depends on that order.
  size_t format = 0;
  const char* failUnder = nullptr;
  const ToolCommandLine tool{
      kProgram,
      kHelp,
      {{0, "format", "table|markdown|json|lcov", [&](size_t v) { format = v; }},
       {0, "fail-under", "PCT", nullptr,
        [&failUnder](const char* text) { failUnder = text; }}},
      kAnyNumberOfFiles};
  std::vector<const char*> files;
  // A negative status means parsing went on to the files; any other value ends the run with that
  // status.
  if (const int status = ReadToolArguments(tool, argc, argv, files);
      status >= 0)
    return status;
  double least = 0;
  // The threshold is checked before any file is read, so a bad value costs no reading.
  if (failUnder != nullptr && !ReadPercent(failUnder, least))
    return RefuseCommandLine(tool, std::string("option '--fail-under' takes a "
                                               "percentage from 0 to 100, "
                                               "not '") +
                                       failUnder + "'");
  // files[0] is the description, and at least one trace must follow it.
  if (files.size() < 2)
    return RefuseCommandLine(tool, "expected a description and its traces");
  // The places, for the lines of the transitions.
  if (const int status = ReadToolDescription(files[0], kProgram, true);
      status != 0)
    return status;
  // The digest is computed once. It is compared with every trace's head and written into the JSON
  // report.
  const std::string digest = DescriptionDigest();
  CoverageCount count;
  int worst = 0;
  // Every trace is read even after one is refused, so all problems get reported. The highest
  // status wins, so unreadable input (2) beats another description (1), and any refusal means no
  // report is written.
  for (size_t i = 1; i < files.size(); ++i)
    worst = std::max(worst, CountTrace(files[i], digest, count));
  if (worst != 0) return worst;
  std::string report;
  switch (format) {
    case 1:
      report = CoverageMarkdown(count);
      break;
    case 2:
      report = CoverageJson(count, digest);
      break;
    case 3:
      report = CoverageLcov(count, InputName(files[0]));
      break;
    default:
      report = CoverageTable(count);
  }
  // The report is written before the threshold is checked, so it still appears when the run falls
  // below --fail-under.
  if (const int written = WriteProduct(report, kProgram); written != 0)
    return written;
  const CoverageTotal total = Total(count.states());
  // For example, 5 of 7 transitions taken is 71.4 %. With --fail-under=80 the run exits 1,
  // printing the percentage as the user wrote it and listing the transitions never taken.
  if (failUnder != nullptr && total.Percent() < least) {
    std::fprintf(ErrorOut,
                 "%s: %s of the transitions taken, under %s %%; never "
                 "taken:\n%s",
                 kProgram, PercentText(total).c_str(), failUnder,
                 MissingTransitions(count).c_str());
    return 1;
  }
  return 0;
}
