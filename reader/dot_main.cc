// fsmgen-dot: reads one state-machine description on standard input, checks
// it as fsmgen does, and writes the machine as a Graphviz digraph on
// standard output. Standard output carries only the drawing, so every
// message goes to standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "model/model.h"
#include "model/run.h"
#include "reader/reader.h"
#include "writer/dot_writer.h"

namespace {

constexpr const char* kUsage =
    "usage: fsmgen-dot < description > machine.dot\n";

// The checks fsmgen makes before it writes its files; nothing is written.
void CheckDescription() { CheckTargets(); }

int WriteGraph(const std::string& dot) {
  errno = 0;
  std::fwrite(dot.data(), 1, dot.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "standard output: %s\n",
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    const bool help = argc == 2 && std::strcmp(argv[1], "--help") == 0;
    std::fputs(kUsage, help ? stdout : stderr);
    return help ? 0 : 1;
  }
  MessageOut = stderr;
  const int status = RunDescription(stdin, CheckDescription);
  if (status != 0) return status;
  return WriteGraph(DotGraph());
}
