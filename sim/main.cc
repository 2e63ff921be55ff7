// fsmgen-sim: reads one state-machine description (a file, or standard
// input) and writes an interactive HTML simulator of the machine on
// standard output.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/input_file.h"
#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "check/model_check.h"
#include "model/model.h"
#include "reader/tool_reading.h"
#include "sim/follow_server.h"
#include "sim/page_escape.h"
#include "sim/simulator_page.h"
#include "traces/coverage_file.h"
#include "traces/description_digest.h"
#include "traces/trace_reader.h"

namespace {

// The help text, printed for -h or --help; the exit statuses it lists are the ones main returns
// below.
const char kHelp[] =
    "usage: fsmgen-sim [--trace=FILE] [file] > machine.html\n"
    "       fsmgen-sim --follow=FILE [--port=N] [file]\n"
    "\n"
    "Reads one state-machine description (the file, or standard input when\n"
    "there is none or it is -), checks it as fsmgen does, and writes a\n"
    "self-contained HTML page on standard output that shows the machine's\n"
    "diagram and runs it: one button per event, the current state\n"
    "highlighted, a log of the actions each event runs. Click a state in\n"
    "the diagram to force the machine into it, a transition leaving the\n"
    "current state to fire its event; zoom with the wheel or a pinch, drag\n"
    "to pan; the keys shown on the buttons fire events, Escape resets.\n"
    "\n"
    "  --trace=FILE  open the trace FILE (docs/traces.md) when the page\n"
    "                loads: step through it, play it, and see each step\n"
    "                whose states differ from the model's marked; its\n"
    "                malformed lines, and a trace of another description,\n"
    "                are named on standard error\n"
    "  --follow=FILE  serve the page on 127.0.0.1 (and no other address)\n"
    "                and push each line added to the trace FILE to it while\n"
    "                the program writing FILE runs; a truncated or replaced\n"
    "                FILE starts again. Stops two seconds after the page\n"
    "                closes, or on Ctrl-C\n"
    "  --port=N      the port of --follow (0, the default: any free one)\n"
    "  --coverage=FILE  show the coverage FILE (fsmgen-cov --format=json)\n"
    "                on the diagram: transitions never taken dashed, their\n"
    "                counts on their labels, states never entered greyed\n"
    "  -h, --help    print this text\n"
    "  --version     print the version\n"
    "\n"
    "Messages go to standard error; nothing is written on standard output\n"
    "when the description is refused. Exit status: 0 page written, 1\n"
    "description refused, dot not runnable by the system or output failed,\n"
    "2 input unreadable or wrong command line.\n"
    "The diagram is laid out with Graphviz's dot (package graphviz). A\n"
    "machine of more than 200 edges, or one that dot fails to lay out within\n"
    "5 s (said in one line), is shown a state's neighbourhood at a time.\n";

// The trace of --trace, read as every trace is: its malformed lines and a
// head of another description named on standard error. False when it
// cannot be read.
bool ReadPageTrace(const char* path, PageTrace& trace) {
  FILE* in = OpenInput(path, "fsmgen-sim");
  if (in == nullptr) return false;
  std::string text;
  // The whole trace is taken into text before parsing, and errno is left to explain a failed read
  // in the message below.
  const bool read = ReadAll(in, text);
  CloseInput(in);
  if (!read) {
    std::fprintf(ErrorOut, "fsmgen-sim: %s: %s\n", path, std::strerror(errno));
    return false;
  }
  // The name that problem messages and the page use for the trace.
  trace.name = InputName(path);
  TraceReader reader;
  // Steps are dropped here because the page gets the raw text in trace.text and replays it itself;
  // only malformed lines are named, one per line on standard error.
  ReadTraceText(
      text, reader, [](const TraceStep&) {},
      [&trace](const TraceProblem& problem) {
        std::fprintf(ErrorOut, "%s\n",
                     TraceProblemMessage(trace.name, problem).c_str());
      });
  // The trace's head is compared with this description's machine name and digest, which is why the
  // trace is read only after the description was accepted; a mismatch is only warned about, and
  // the text is still kept.
  const std::string mismatch =
      TraceHeadMismatch(reader.head(), Model.FsmName, DescriptionDigest());
  if (!mismatch.empty())
    std::fprintf(ErrorOut, "fsmgen-sim: %s: %s; replayed all the same\n",
                 trace.name.c_str(), mismatch.c_str());
  trace.text = std::move(text);
  return true;
}

// The coverage of --coverage, a document of fsmgen-cov --format=json of
// this description, as the page's script-safe text. 0, or 1 or 2 after
// saying why not.
int ReadPageCoverage(const char* path, PageTrace& trace) {
  CoverageFile coverage;
  const int status = ReadCoverageFile(path, "fsmgen-sim", coverage);
  // The coverage reaches the page only when it was read without failure; otherwise the status (1
  // or 2) goes back to main.
  if (status == 0) trace.coverage = ScriptJson(coverage.document);
  return status;
}

// A port number, 0 to 65535, in decimal digits only.
bool ReadPort(std::string_view text, int& port) {
  const char* end = text.data() + text.size();
  // from_chars accepts a leading minus for int, hence the check on text[0]; ptr == end refuses
  // trailing characters ("80x"), ec refuses overflow, and "65536" parses but fails the bound. The
  // empty check comes first so text[0] is never read on an empty string.
  const auto read = std::from_chars(text.data(), end, port);
  return !text.empty() && text[0] != '-' && read.ptr == end &&
         read.ec == std::errc() && port <= 65535;
}

}  // namespace

int main(int argc, char** argv) {
  const char* tracePath = nullptr;
  const char* followPath = nullptr;
  const char* portText = nullptr;
  const char* coveragePath = nullptr;
  const ToolCommandLine tool{
      "fsmgen-sim",
      kHelp,
      {{0, "trace", "FILE", nullptr,
        [&tracePath](const char* path) { tracePath = path; }},
       {0, "follow", "FILE", nullptr,
        [&followPath](const char* path) { followPath = path; }},
       {0, "port", "N", nullptr,
        [&portText](const char* text) { portText = text; }},
       CoverageFileOption(coveragePath)},
      1};
  const char* file = nullptr;
  // A non-negative status ends main at once (help, version or a wrong command line); otherwise
  // file holds the description's path or stays null for standard input.
  if (const int status = ReadToolFile(tool, argc, argv, file); status >= 0)
    return status;
  // Option combinations are checked before anything is read, so a wrong command line never touches
  // the description.
  if (tracePath != nullptr && followPath != nullptr)
    return RefuseCommandLine(tool, "--trace and --follow exclude each other");
  if (portText != nullptr && followPath == nullptr)
    return RefuseCommandLine(tool, "--port needs --follow");
  // Without --port the port stays 0, and FollowTrace then takes any free one.
  int port = 0;
  if (portText != nullptr && !ReadPort(portText, port))
    return RefuseCommandLine(tool,
                             std::string("option '--port' takes a port "
                                         "number from 0 to 65535, not '") +
                                 portText + "'");
  // The places, for the checker's findings.
  int status = ReadToolDescription(file, "fsmgen-sim", true);
  std::string page;
  PageTrace trace;
  // With --follow the page is only told where its trace comes from; its text stays empty because
  // the server pushes the lines.
  if (followPath != nullptr) {
    trace.name = followPath;
    trace.follow = true;
  }
  // An unreadable trace exits with 2 before the page is built, so nothing reaches standard output.
  if (status == 0 && tracePath != nullptr && !ReadPageTrace(tracePath, trace))
    return 2;
  // The coverage's status replaces the description's, so a bad coverage file also stops the run.
  if (status == 0 && coveragePath != nullptr)
    status = ReadPageCoverage(coveragePath, trace);
  // The page is built only when every earlier step gave 0, and RunProtected's status then replaces
  // status.
  if (status == 0)
    status = RunProtected(
        [&page, &trace] { page = SimulatorPage(ModelFindings(), trace); });
  // Any failure returns here, before the page is either served or written.
  if (status != 0) return status;
  // The server keeps a reference to page, which lives in main for the whole of FollowTrace.
  if (followPath != nullptr) return FollowTrace(page, followPath, port);
  return WriteProduct(page, "fsmgen-sim");
}
