#include "base/tool_options.h"

#include <cstdio>
#include <string>

#include "base/run.h"
#include "base/write_product.h"

namespace {

// The position of value among the '|'-separated values, or -1.
int ValueIndex(std::string_view values, std::string_view value) {
  int index = 0;
  for (;;) {
    const size_t bar = values.find('|');
    if (values.substr(0, bar) == value) return index;
    if (bar == std::string_view::npos) return -1;
    values.remove_prefix(bar + 1);
    ++index;
  }
}

std::string Alternatives(std::string_view values) {
  std::string text;
  for (;;) {
    const size_t bar = values.find('|');
    text += values.substr(0, bar);
    if (bar == std::string_view::npos) return text;
    values.remove_prefix(bar + 1);
    text += values.find('|') == std::string_view::npos ? " or " : ", ";
  }
}

// Why argument is wrong, or empty when it sets an option.
std::string Apply(const ToolCommandLine& tool, std::string_view argument) {
  if (argument.size() < 2 || argument.substr(0, 2) != "--")
    return "unexpected argument (the description is read on standard input)";
  const size_t equals = argument.find('=');
  const std::string_view name = argument.substr(0, equals);
  for (const ToolOption& option : tool.options) {
    if (name != option.name) continue;
    if (option.values == nullptr) {
      if (equals != std::string_view::npos) return "takes no value";
      option.set(0);
      return "";
    }
    const std::string choices = Alternatives(option.values);
    if (equals == std::string_view::npos) return "needs a value, " + choices;
    const int index = ValueIndex(option.values, argument.substr(equals + 1));
    if (index < 0) return "the value must be " + choices;
    option.set(size_t(index));
    return "";
  }
  return "unknown option";
}

}  // namespace

int ReadToolArguments(const ToolCommandLine& tool, int argc,
                      const char* const* argv) {
  bool help = false;
  bool version = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      help = true;
    } else if (argument == "--version") {
      version = true;
    } else if (const std::string why = Apply(tool, argument); !why.empty()) {
      std::fprintf(ErrorOut, "%s: %s: %s\n%s", tool.program, argv[i],
                   why.c_str(), tool.usage);
      return 1;
    }
  }
  if (help)
    return WriteProduct(std::string(tool.usage) + "\n" + tool.help,
                        tool.program);
  if (version)
    return WriteProduct(std::string(tool.program) + " " FSMGEN_VERSION "\n",
                        tool.program);
  return -1;
}
