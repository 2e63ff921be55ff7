// fsmgen-dot: reads one state-machine description on standard input, checks
// it as fsmgen does, and writes the machine as a Graphviz digraph on
// standard output. Standard output carries only the drawing, so every
// message goes to standard error.
#include <cstdio>
#include <cstring>

#include "base/run.h"
#include "base/write_product.h"
#include "dot/dot_graph.h"
#include "reader/reader.h"

namespace {

constexpr const char* kUsage =
    "usage: fsmgen-dot < description > machine.dot\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 1;
  }
  MessageOut = stderr;
  const int status = RunDescription(stdin, nullptr);
  if (status != 0) return status;
  return WriteProduct(DotGraph(), "fsmgen-dot");
}
