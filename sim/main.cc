// fsmgen-sim: reads one state-machine description on standard input and
// writes an interactive HTML simulator of the machine on standard output.
#include <cstdio>
#include <string>

#include "base/run.h"
#include "base/tool_options.h"
#include "base/write_product.h"
#include "check/model_check.h"
#include "model/model.h"
#include "reader/reader.h"
#include "sim/simulator_page.h"

namespace {

const char kUsage[] =
    "usage: fsmgen-sim < machine.fsm > machine.html\n"
    "       fsmgen-sim --help | --version\n";

const char kHelp[] =
    "Reads one state-machine description on standard input, checks it as\n"
    "fsmgen does, and writes a self-contained HTML page on standard output\n"
    "that shows the machine's diagram and runs it: one button per event,\n"
    "the current state highlighted, a log of the actions each event runs.\n"
    "Click a state in the diagram to force the machine into it, a\n"
    "transition leaving the current state to fire its event; zoom with the\n"
    "wheel or a pinch, drag to pan; the keys shown on the buttons fire\n"
    "events, Escape resets.\n"
    "\n"
    "Messages go to standard error; nothing is written on standard output\n"
    "when the description is refused. Exit status: 0 page written, 1\n"
    "description refused, wrong argument, diagram not laid out or output\n"
    "failed, 2 input unreadable.\n"
    "The diagram is laid out with Graphviz's dot (package graphviz).\n";

}  // namespace

int main(int argc, char** argv) {
  const ToolCommandLine tool{"fsmgen-sim", kUsage, kHelp, {}};
  if (const int status = ReadToolArguments(tool, argc, argv); status >= 0)
    return status;
  RunSettings settings;
  settings.messages = stderr;
  settings.keepPlaces = true;  // for the checker's findings
  int status = RunDescription(stdin, settings);
  std::string page;
  if (status == 0)
    status = RunProtected([&page] { page = SimulatorPage(ModelFindings()); });
  if (status != 0) return status;
  return WriteProduct(page, "fsmgen-sim");
}
