// fsmgen-dot: reads one state-machine description (a file, or standard
// input), checks it as fsmgen does, and writes the machine as a Graphviz
// digraph or a Mermaid state diagram on standard output. Standard output
// carries only the drawing, so every message goes to standard error.
#include <cerrno>
#include <cstdio>

#include "base/input_file.h"
#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "check/model_check.h"
#include "check/report.h"
#include "dot/dot_graph.h"
#include "dot/graph_text.h"
#include "dot/mermaid_graph.h"
#include "model/model.h"
#include "reader/tool_reading.h"
#include "traces/coverage_file.h"

namespace {

constexpr const char* kHelp =
    "usage: fsmgen-dot [--format=dot|mermaid] [--rankdir=TB|LR] "
    "[--no-actions] [file]\n"
    "\n"
    "Reads one state-machine description (the file, or standard input when\n"
    "there is none or it is -), checks it as fsmgen does, and writes the\n"
    "machine's drawing on standard output.\n"
    "\n"
    "  --format=dot      a Graphviz digraph (the default): fsmgen-dot | dot "
    "-Tsvg\n"
    "  --format=mermaid  a Mermaid stateDiagram-v2, for Markdown pages\n"
    "  --rankdir=TB|LR   states ranked top to bottom (the default) or left\n"
    "                    to right\n"
    "  --no-actions      events only: no entry, transition or exit actions\n"
    "  --coverage=FILE   draw the coverage FILE (fsmgen-cov --format=json):\n"
    "                    each transition with the times it was taken, edges\n"
    "                    never taken dashed (marked \"never taken\" in\n"
    "                    Mermaid), states never entered greyed\n"
    "  -h, --help        print this text\n"
    "  --version         print the version\n"
    "\n"
    "An option's value may also follow it as the next argument\n"
    "(--format mermaid). Each transition is drawn with what it runs:\n"
    "\"Event / Actions; exit X\", where X is the exit action of the state or\n"
    "superstate it is written in. A superstate's entry actions are struck\n"
    "through: they never run. What fsmgen-check finds in the description is\n"
    "printed on standard error, in its form; the drawing is written all the\n"
    "same.\n"
    "Exit status: 0 drawing written, 1 description refused or output\n"
    "failed, 2 input unreadable or wrong command line.\n";

}  // namespace

int main(int argc, char** argv) {
  DrawOptions options;
  bool mermaid = false;
  const char* coveragePath = nullptr;
  const ToolCommandLine tool{
      "fsmgen-dot",
      kHelp,
      {{0, "format", "dot|mermaid", [&](size_t v) { mermaid = v == 1; }},
       {0, "rankdir", "TB|LR", [&](size_t v) { options.leftToRight = v == 1; }},
       {0, "no-actions", nullptr, [&](size_t) { options.actions = false; }},
       CoverageFileOption(coveragePath)},
      1};
  const char* file = nullptr;
  if (const int status = ReadToolFile(tool, argc, argv, file); status >= 0)
    return status;
  // The places, for the checker's findings.
  if (const int status = ReadToolDescription(file, "fsmgen-dot", true);
      status != 0)
    return status;
  // What the checker finds goes beside the drawing, which it leaves alone.
  PrintFindings(stderr, InputName(file), ModelFindings(), false);
  CoverageFile coverage;
  if (coveragePath != nullptr) {
    if (const int read = ReadCoverageFile(coveragePath, "fsmgen-dot", coverage);
        read != 0)
      return read;
    options.coverageCounts = &coverage.counts;
    options.neverEntered = &coverage.neverEntered;
  }
  // Written as it is made: a large drawing never stands whole in memory.
  errno = 0;
  GraphText drawing(stdout);
  if (mermaid)
    WriteMermaidGraph(options, drawing);
  else
    WriteDotGraph(options, drawing);
  drawing.Flush();
  return FinishProduct("fsmgen-dot");
}
