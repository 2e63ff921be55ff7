// The command line parser on a tool with every kind of option: a flag with
// a short form, an option of three values (listed as a sentence lists
// them) with a short form, a long-only flag, an option whose value is any
// text, and at most two files.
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
  std::string set;  // the options set, in order: "i", "s2", "q"
  std::vector<std::string> files;
  std::string errors;
};

Outcome Read(std::vector<const char*> arguments) {
  std::string set;
  const ToolCommandLine tool{
      "tool",
      "usage: tool [-i] [--shape=box|oval|dot] [--quiet] [-o DIR] "
      "[file [file]]\n",
      {{'i', "in-place", nullptr, [&set](size_t) { set += "i"; }},
       {'s', "shape", "box|oval|dot",
        [&set](size_t v) { set += "s" + std::to_string(v); }},
       {0, "quiet", nullptr, [&set](size_t) { set += "q"; }},
       {'o', "output", "DIR", nullptr,
        [&set](const char* text) { set += std::string("o=") + text + ";"; }}},
      2};
  arguments.insert(arguments.begin(), "tool");
  char* text = nullptr;
  size_t size = 0;
  FILE* caught = open_memstream(&text, &size);
  FILE* previous = ErrorOut;
  ErrorOut = caught;
  std::vector<const char*> files;
  const int status =
      ReadToolArguments(tool, int(arguments.size()), arguments.data(), files);
  ErrorOut = previous;
  std::fclose(caught);
  Outcome outcome{
      status, set, {files.begin(), files.end()}, std::string(text, size)};
  std::free(text);
  return outcome;
}

std::string Refused(const char* what) {
  return std::string("tool: ") + what + "\nTry 'tool --help'.\n";
}

TEST(ToolOptions, EveryFormOfArgument) {
  using Files = std::vector<std::string>;
  const struct {
    std::vector<const char*> arguments;
    int status;
    const char* set;
    Files files;
    std::string errors;
  } cases[] = {
      {{}, -1, "", {}, ""},
      {{"--shape=box"}, -1, "s0", {}, ""},
      {{"--shape", "dot"}, -1, "s2", {}, ""},
      {{"-s", "oval"}, -1, "s1", {}, ""},
      {{"-soval"}, -1, "s1", {}, ""},
      {{"-is", "dot", "a"}, -1, "is2", {"a"}, ""},
      {{"-i", "--in-place", "--quiet"}, -1, "iiq", {}, ""},
      // A value that reads as an option is still the value.
      {{"--shape", "--quiet"},
       2,
       "",
       {},
       Refused("option '--shape' takes box, oval or dot, not '--quiet'")},
      {{"a", "-", "--quiet"}, -1, "q", {"a", "-"}, ""},
      {{"--", "-i", "--quiet"}, -1, "", {"-i", "--quiet"}, ""},
      {{"", "--"}, -1, "", {""}, ""},
      {{"--shape=star"},
       2,
       "",
       {},
       Refused("option '--shape' takes box, oval or dot, not 'star'")},
      {{"--shape="},
       2,
       "",
       {},
       Refused("option '--shape' takes box, oval or dot, not ''")},
      {{"--shape"},
       2,
       "",
       {},
       Refused("option '--shape' needs a value: box, oval or dot")},
      {{"-s"},
       2,
       "",
       {},
       Refused("option '-s' needs a value: box, oval or dot")},
      {{"--quiet=yes"}, 2, "", {}, Refused("option '--quiet' takes no value")},
      {{"--help=all"}, 2, "", {}, Refused("option '--help' takes no value")},
      {{"--bogus"}, 2, "", {}, Refused("unknown option '--bogus'")},
      {{"--bogus=1"}, 2, "", {}, Refused("unknown option '--bogus'")},
      {{"-iq"}, 2, "", {}, Refused("unknown option '-q'")},
      // Any text is the value of --output, in every form, the whole
      // argument or the rest of it.
      {{"--output=a b", "-o", "c", "-od=e"}, -1, "o=a b;o=c;o=d=e;", {}, ""},
      {{"--output", "--quiet", "-io-"}, -1, "o=--quiet;io=-;", {}, ""},
      {{"--output=", "-o", ""}, -1, "o=;o=;", {}, ""},
      {{"--output"},
       2,
       "",
       {},
       Refused("option '--output' needs a value: DIR")},
      {{"-i", "-o"}, 2, "", {}, Refused("option '-o' needs a value: DIR")},
      // No option is set when the command line is refused.
      {{"-i", "a", "b", "c"},
       2,
       "",
       {},
       Refused("unexpected argument 'c' (2 files at most)")},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char* argument : c.arguments)
      shown += std::string(argument) + " ";
    const Outcome got = Read(c.arguments);
    EXPECT_EQ(got.status, c.status) << shown;
    EXPECT_EQ(got.set, c.set) << shown;
    EXPECT_EQ(got.files, c.files) << shown;
    EXPECT_EQ(got.errors, c.errors) << shown;
  }
}

}  // namespace
