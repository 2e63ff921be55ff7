// The command line of the tools, with an option of more values than any
// tool has today: the alternatives are listed as a sentence lists them.
#include "base/tool_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/run.h"

namespace {

struct Outcome {
  int status;
  size_t set;  // the value given to the option, or kNotSet
  std::string errors;
};

constexpr size_t kNotSet = 99;

Outcome Read(std::vector<const char*> arguments) {
  size_t set = kNotSet;
  const ToolCommandLine tool{
      "tool",
      "usage: tool [--shape=box|oval|dot]\n",
      "",
      {{"--shape", "box|oval|dot", [&set](size_t value) { set = value; }}}};
  arguments.insert(arguments.begin(), "tool");
  char* text = nullptr;
  size_t size = 0;
  FILE* caught = open_memstream(&text, &size);
  FILE* previous = ErrorOut;
  ErrorOut = caught;
  const int status =
      ReadToolArguments(tool, int(arguments.size()), arguments.data());
  ErrorOut = previous;
  std::fclose(caught);
  Outcome outcome{status, set, std::string(text, size)};
  std::free(text);
  return outcome;
}

TEST(ToolOptions, AnOptionOfThreeValues) {
  const struct {
    const char* argument;
    int status;
    size_t set;
    const char* errors;
  } cases[] = {
      {"--shape=box", -1, 0, ""},
      {"--shape=dot", -1, 2, ""},
      {"--shape=star", 1, kNotSet,
       "tool: --shape=star: the value must be box, oval or dot\n"
       "usage: tool [--shape=box|oval|dot]\n"},
      {"--shape", 1, kNotSet,
       "tool: --shape: needs a value, box, oval or dot\n"
       "usage: tool [--shape=box|oval|dot]\n"},
  };
  for (const auto& c : cases) {
    const Outcome got = Read({c.argument});
    EXPECT_EQ(got.status, c.status) << c.argument;
    EXPECT_EQ(got.set, c.set) << c.argument;
    EXPECT_EQ(got.errors, c.errors) << c.argument;
  }
}

}  // namespace
