// fsmgen-fmt: lays state-machine descriptions out the one way, keeping
// every comment, and proves that fsmgen reads the result as the original.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/tool_options.h"
#include "fmt/format_file.h"

namespace {

// The exit statuses listed last are ordered by severity, which main relies on when it keeps the
// largest status across files.
const char kHelp[] =
    "usage: fsmgen-fmt [--check] [--diff] [-i] [file...]\n"
    "\n"
    "Formats each state-machine description (standard input when no file\n"
    "is given, or for -) in the one layout of fsmgen descriptions and writes\n"
    "it on standard output. Comments, the version line, stray characters\n"
    "and the bytes after a Ctrl-Z are kept; fsmgen reads the formatted text\n"
    "exactly as the original. A text that does not parse is refused with\n"
    "fsmgen-check's first error about how it reads, with its notes\n"
    "(file:line:column: error: text), and left as it is.\n"
    "\n"
    "  --check    write nothing; name each file that is not formatted\n"
    "  --diff     write a unified diff instead of the formatted text\n"
    "  -i         rewrite each file in place when formatting changes it\n"
    "             (files only, not with --check)\n"
    "  -h, --help print this text\n"
    "  --version  print the version\n"
    "  --         the arguments after it are files\n"
    "\n"
    "Exit status: 0 done (with --check: every file formatted), 1 a file was\n"
    "refused (with --check: or is not formatted), 2 a file could not be\n"
    "read or written, memory ran out or the command line was refused.\n";

}  // namespace

int main(int argc, char** argv) {
  FormatOptions options;
  // Each option only sets a field of options, captured by reference; the checks between options
  // are made after every argument is read.
  const ToolCommandLine tool{
      "fsmgen-fmt",
      kHelp,
      {{0, "check", nullptr, [&](size_t) { options.check = true; }},
       {0, "diff", nullptr, [&](size_t) { options.diff = true; }},
       {'i', nullptr, nullptr, [&](size_t) { options.inPlace = true; }}},
      kAnyNumberOfFiles};
  std::vector<const char*> files;
  // A non-negative status from reading the command line is returned at once; only a negative one
  // lets formatting go on.
  if (const int status = ReadToolFiles(tool, argc, argv, files); status >= 0)
    return status;
  // Both refusals come before the first file is formatted, so a refused command line never
  // rewrites any file.
  if (options.inPlace && options.check)
    return RefuseCommandLine(tool, "-i and --check exclude each other");
  for (const char* file : files)
    if (options.inPlace && std::string_view(file) == "-")
      return RefuseCommandLine(
          tool, "-i needs the names of files, not standard input");
  int status = 0;
  for (const char* file : files) {
    const int fileStatus =
        FormatFile(std::string_view(file) == "-" ? nullptr : file, options);
    // Keeping the largest status reports the worst file: statuses 1, 2, 0 give 2. Every file is
    // still formatted after one fails.
    if (fileStatus > status) status = fileStatus;
  }
  // A write to buffered output may fail only when it is flushed, so the flush and the error flag
  // are checked once all files are done; such a failure turns any status into 2.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("fsmgen-fmt: standard output");
    status = 2;
  }
  return status;
}
