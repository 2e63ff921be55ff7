// fsmgen-sim: reads one state-machine description (a file, or standard
// input) and writes an interactive HTML simulator of the machine on
// standard output.
#include <cstdio>
#include <string>
#include <vector>

#include "base/input_file.h"
#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "check/model_check.h"
#include "model/model.h"
#include "reader/reader.h"
#include "sim/simulator_page.h"

namespace {

const char kHelp[] =
    "usage: fsmgen-sim [file] > machine.html\n"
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
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "\n"
    "Messages go to standard error; nothing is written on standard output\n"
    "when the description is refused. Exit status: 0 page written, 1\n"
    "description refused, dot not runnable by the system or output failed,\n"
    "2 input unreadable or wrong command line.\n"
    "The diagram is laid out with Graphviz's dot (package graphviz). A\n"
    "machine of more than 200 edges, or one that dot fails to lay out within\n"
    "5 s (said in one line), is shown a state's neighbourhood at a time.\n";

}  // namespace

int main(int argc, char** argv) {
  const ToolCommandLine tool{"fsmgen-sim", kHelp, {}, 1};
  std::vector<const char*> files;
  if (const int status = ReadToolArguments(tool, argc, argv, files);
      status >= 0)
    return status;
  FILE* in = OpenInput(files.empty() ? nullptr : files[0], "fsmgen-sim");
  if (in == nullptr) return 2;
  RunSettings settings;
  settings.messages = stderr;
  settings.keepPlaces = true;  // for the checker's findings
  int status = RunDescription(in, settings);
  CloseInput(in);
  std::string page;
  if (status == 0)
    status = RunProtected([&page] { page = SimulatorPage(ModelFindings()); });
  if (status != 0) return status;
  return WriteProduct(page, "fsmgen-sim");
}
