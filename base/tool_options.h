// The command line of the tools that read a description on standard input
// and write their product on standard output (fsmgen-dot, fsmgen-sim):
// --help, --version, the tool's own options, and one way of refusing a
// wrong argument. fsmgen itself takes no arguments.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

struct ToolOption {
  const char* name;  // "--rankdir"
  // The values the option takes, separated by '|' ("TB|LR"); null for an
  // option that takes none.
  const char* values;
  // Called with the position of the given value among values (0 for an
  // option without values).
  std::function<void(size_t)> set;
};

struct ToolCommandLine {
  const char* program;  // "fsmgen-dot"
  const char* usage;    // the usage line(s), each ending in a newline
  const char* help;     // what --help prints after the usage
  std::vector<ToolOption> options;
};

// Reads the arguments and sets the options they give. Returns -1 when the
// tool is to run; otherwise the exit status: 0 after --help or --version
// (printed on standard output), 1 after a wrong argument, reported as
// "<program>: <argument>: <why>" followed by the usage on standard error.
int ReadToolArguments(const ToolCommandLine& tool, int argc,
                      const char* const* argv);
