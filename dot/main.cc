// fsmgen-dot: reads one state-machine description on standard input, checks
// it as fsmgen does, and writes the machine as a Graphviz digraph or a
// Mermaid state diagram on standard output. Standard output carries only the
// drawing, so every message goes to standard error.
#include <cstdio>

#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "check/model_check.h"
#include "check/report.h"
#include "dot/dot_graph.h"
#include "dot/mermaid_graph.h"
#include "model/model.h"
#include "reader/reader.h"

namespace {

constexpr const char* kUsage =
    "usage: fsmgen-dot [--format=dot|mermaid] [--rankdir=TB|LR] "
    "[--no-actions] < description > drawing\n"
    "       fsmgen-dot --help | --version\n";

constexpr const char* kHelp =
    "Reads one state-machine description on standard input, checks it as\n"
    "fsmgen does, and writes the machine's drawing on standard output.\n"
    "\n"
    "  --format=dot      a Graphviz digraph (the default): fsmgen-dot | dot "
    "-Tsvg\n"
    "  --format=mermaid  a Mermaid stateDiagram-v2, for Markdown pages\n"
    "  --rankdir=TB|LR   states ranked top to bottom (the default) or left\n"
    "                    to right\n"
    "  --no-actions      events only: no entry, transition or exit actions\n"
    "\n"
    "Each transition is drawn with what it runs: \"Event / Actions; exit X\",\n"
    "where X is the exit action of the state or superstate it is written in.\n"
    "A superstate's entry actions are struck through: they never run.\n"
    "What fsmgen-check finds in the description is printed on standard\n"
    "error, in its form; the drawing is written all the same.\n"
    "Exit status: 0 drawing written, 1 description refused, wrong argument\n"
    "or output failed, 2 input unreadable.\n";

}  // namespace

int main(int argc, char** argv) {
  DrawOptions options;
  bool mermaid = false;
  const ToolCommandLine tool{
      "fsmgen-dot",
      kUsage,
      kHelp,
      {{"--format", "dot|mermaid", [&](size_t v) { mermaid = v == 1; }},
       {"--rankdir", "TB|LR", [&](size_t v) { options.leftToRight = v == 1; }},
       {"--no-actions", nullptr, [&](size_t) { options.actions = false; }}}};
  if (const int status = ReadToolArguments(tool, argc, argv); status >= 0)
    return status;
  RunSettings settings;
  settings.messages = stderr;
  settings.keepPlaces = true;  // for the checker's findings
  const int status = RunDescription(stdin, settings);
  if (status != 0) return status;
  // What the checker finds goes beside the drawing, which it leaves alone.
  PrintFindings(stderr, "<stdin>", ModelFindings(), false);
  return WriteProduct(mermaid ? MermaidGraph(options) : DotGraph(options),
                      "fsmgen-dot");
}
