// fsmgen-trace: reads one state-machine description (a file, or standard
// input) and writes its trace wrapper, <machine>Trace.h, in the current
// folder beside fsmgen's files; or, with --decode, turns a ring-buffer
// sink's dump into a trace on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "base/input_file.h"
#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "model/model.h"
#include "reader/tool_reading.h"
#include "trace/ring_decode.h"
#include "trace/trace_header.h"
#include "traces/description_digest.h"
#include "writer/output_file.h"

namespace {

// The help text handed to the tool command line below.
const char kHelp[] =
    "usage: fsmgen-trace [file]\n"
    "       fsmgen-trace --decode=DUMP [file] > run.jsonl\n"
    "\n"
    "Reads one state-machine description (the file, or standard input when\n"
    "there is none or it is -), checks it as fsmgen does, and writes its\n"
    "trace wrapper in the current folder: <machine>Trace.h beside fsmgen's\n"
    "<machine>.h (pumpFsmTrace.h for the machine PumpFsm). Its class\n"
    "template Traced<machine><Sink> derives from the machine class and\n"
    "records each event fired through it, with the state before and after,\n"
    "in a sink: fsmgen_trace::JsonLinesFile, JsonLinesStream, Callback or\n"
    "Ring<N>. The trace format is described in docs/traces.md.\n"
    "\n"
    "  --decode=DUMP  read the dump that a Ring<N> sink wrote (the file\n"
    "                 DUMP, or - for standard input) and write it as a trace\n"
    "                 on standard output, with the names of the description\n"
    "  -h, --help     print this text\n"
    "  --version      print the version\n"
    "\n"
    "Messages go to standard error. Exit status: 0 wrapper or trace written\n"
    "(a dump's malformed lines are skipped and named), 1 description\n"
    "refused, dump of another machine or output failed, 2 input unreadable\n"
    "or wrong command line.\n";

// Prefixes the wrapper's own messages and is handed to the shared reading helpers.
const char kProgram[] = "fsmgen-trace";

// The wrapper's file, in the current folder.
int WriteWrapper() {
  // Every event name is checked before any output is opened, so a name that clashes with a wrapper
  // member leaves no file behind; the check stops at the first clash.
  for (std::string_view event : TracedEvents())
    if (IsTraceMemberName(event)) {
      std::fprintf(ErrorOut,
                   "%s: the event %.*s has the name of a member of the "
                   "wrapper; rename it\n",
                   kProgram, int(event.size()), event.data());
      return 1;
    }
  OutputFile out;
  // Opening, writing and closing run inside RunProtected; a Close that reports failure hands
  // EndRun status 1, so output lost at close still fails the run.
  return RunProtected([&out] {
    out.Open(TraceHeaderFileName());
    // The digest written into the wrapper is the one Decode later compares a dump's head against.
    WriteTraceHeader(out, DescriptionDigest());
    if (!out.Close()) EndRun(1);
  });
}

int Decode(const char* dump) {
  std::string text;
  if (const int read = ReadInputText(dump, kProgram, text); read != 0)
    return read;
  const RingDecoding decoding =
      DecodeRing(text, InputName(dump), DescriptionDigest());
  // Problems go to standard error before the refusal check, so a refused dump still prints its one
  // reason.
  for (const std::string& problem : decoding.problems)
    std::fprintf(ErrorOut, "%s\n", problem.c_str());
  if (decoding.refused) return 1;
  // Skipped lines do not change the status: the trace of the remaining lines is written and
  // WriteProduct's result is returned.
  return WriteProduct(decoding.trace, kProgram);
}

}  // namespace

int main(int argc, char** argv) {
  const char* dump = nullptr;
  const ToolCommandLine tool{kProgram,
                             kHelp,
                             {{0, "decode", "DUMP", nullptr,
                               [&dump](const char* value) { dump = value; }}},
                             1};
  const char* file = nullptr;
  // Any status of zero or more ends main at once with that status; only a negative one lets the
  // run go on to the description.
  if (const int status = ReadToolFile(tool, argc, argv, file); status >= 0)
    return status;
  // Refused when the dump is - and the description's input name is standard input's, since both
  // would then need the same standard input.
  if (dump != nullptr && std::string_view(dump) == "-" &&
      InputName(file) == std::string_view(InputName(nullptr)))
    return RefuseCommandLine(
        tool, "the dump and the description cannot both be standard input");
  // The description is read first in both modes, because the event and state names and the digest
  // that both modes use come from the model it loads.
  if (const int status = ReadToolDescription(file, kProgram, false);
      status != 0)
    return status;
  return dump != nullptr ? Decode(dump) : WriteWrapper();
}
