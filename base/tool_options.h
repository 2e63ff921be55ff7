// The command line of the companion tools (fsmgen-check, fsmgen-dot,
// fsmgen-sim, ...), one parser for all of them: GNU long options
// (--name=value and --name value), short options (-x, bundled as -xy),
// -h and --help, --version, "--" ending the options, "-" naming standard
// input, file arguments, and one way of refusing a command line. fsmgen
// itself takes no arguments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct ToolOption {
  char letter;       // 'i' for -i, or 0 for an option without a short form
  const char* name;  // "format" for --format, or null for a short one only
  // The values the option takes, separated by '|' ("dot|mermaid"); null for
  // an option that takes none.
  const char* values;
  // Called with the position of the given value among values (0 for an
  // option without values).
  std::function<void(size_t)> set;
  // For an option whose value is any text (a folder, a file): called with
  // it in place of set; values then names the value in messages ("DIR").
  std::function<void(const char*)> setText = nullptr;
};

constexpr size_t kAnyNumberOfFiles = SIZE_MAX;

struct ToolCommandLine {
  const char* program;  // "fsmgen-dot"
  const char* help;     // what -h and --help print, usage line first
  std::vector<ToolOption> options;
  size_t maxFiles;  // how many file arguments the tool takes
};

// Reads the arguments, setting the options they give in their order, and
// collects the file arguments in files ("-" stands for standard input).
// Returns -1 when the tool is to run; otherwise the exit status: 0 after
// -h, --help or --version (printed on standard output, help first; 1 if
// that output fails), 2 after a refused command line, reported on ErrorOut
// as "<program>: <what>" and a line "Try '<program> --help'.", with no
// option set.
int ReadToolArguments(const ToolCommandLine& tool, int argc,
                      const char* const* argv, std::vector<const char*>& files);

// ReadToolArguments for a tool of any number of files: "-" (standard input)
// stands in files when the command line names none.
int ReadToolFiles(const ToolCommandLine& tool, int argc,
                  const char* const* argv, std::vector<const char*>& files);

// ReadToolArguments for a tool of one file (maxFiles 1): file is the file
// argument, or null for none (standard input).
int ReadToolFile(const ToolCommandLine& tool, int argc, const char* const* argv,
                 const char*& file);

// Refuses a command line that the options allow but the tool does not
// (options that exclude each other), in the same form; returns 2.
int RefuseCommandLine(const ToolCommandLine& tool, const std::string& what);
