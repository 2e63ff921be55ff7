// fsmgen-sim: reads one state-machine description on standard input and
// writes an interactive HTML simulator of the machine on standard output.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/run.h"
#include "base/write_product.h"
#include "reader/reader.h"
#include "sim/simulator_page.h"

namespace {

const char kUsage[] =
    "usage: fsmgen-sim < machine.fsm > machine.html\n"
    "\n"
    "Reads one state-machine description on standard input, checks it as\n"
    "fsmgen does, and writes a self-contained HTML page on standard output\n"
    "that shows the machine's diagram and runs it: one button per event,\n"
    "the current state highlighted, a log of the actions each event runs.\n"
    "Click a state in the diagram to force the machine into it.\n"
    "\n"
    "Messages go to standard error; nothing is written on standard output\n"
    "when the description is refused. Exit status: 0 page written, 1\n"
    "description refused or diagram not laid out, 2 input unreadable.\n"
    "The diagram is laid out with Graphviz's dot (package graphviz).\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc > 1) {
    std::fprintf(stderr, "fsmgen-sim: unexpected argument '%s'\n\n%s", argv[1],
                 kUsage);
    return 1;
  }
  MessageOut = stderr;
  int status = RunDescription(stdin, nullptr);
  std::string page;
  if (status == 0) status = RunProtected([&page] { page = SimulatorPage(); });
  if (status != 0) return status;
  return WriteProduct(page, "fsmgen-sim");
}
