// fsmgen-fmt: lays state-machine descriptions out the one way, keeping
// every comment, and proves that fsmgen reads the result as the original.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fmt/format_file.h"

namespace {

const char kUsage[] = "usage: fsmgen-fmt [--check] [--diff] [-i] [file...]\n";

const char kHelp[] =
    "\n"
    "Formats each state-machine description (standard input when no file\n"
    "is given, or for -) in the one layout of fsmgen descriptions and writes\n"
    "it on standard output. Comments, the version line, stray characters\n"
    "and the bytes after a Ctrl-Z are kept; fsmgen reads the formatted text\n"
    "exactly as the original. A text that does not parse is refused with an\n"
    "error (file:line:column: error: text) and left as it is.\n"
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

const char kVersion[] = "fsmgen-fmt " FSMGEN_VERSION "\n";

// The command line's meaning: the options, the files (null for standard
// input), or an exit status when there is nothing to format.
struct CommandLine {
  FormatOptions options;
  std::vector<const char*> files;
  int status = -1;
};

int Refuse(const char* what) {
  std::fprintf(stderr, "fsmgen-fmt: %s\nTry 'fsmgen-fmt --help'.\n", what);
  return 2;
}

int Print(const char* text) {
  std::fputs(text, stdout);
  return 0;
}

// Sets what one option argument asks for; false for an unknown one.
bool ReadOption(std::string_view arg, CommandLine& line) {
  if (arg == "--check") return line.options.check = true;
  if (arg == "--diff") return line.options.diff = true;
  if (arg == "-i") return line.options.inPlace = true;
  if (arg == "-h" || arg == "--help")
    line.status = Print(kUsage) + Print(kHelp);
  else if (arg == "--version")
    line.status = Print(kVersion);
  else
    return false;
  return true;
}

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  bool options = true;
  for (int i = 1; i < argc && line.status < 0; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      if (!ReadOption(arg, line)) {
        const std::string what =
            "unrecognized option '" + std::string(arg) + "'";
        line.status = Refuse(what.c_str());
      }
    } else {
      line.files.push_back(arg == "-" ? nullptr : argv[i]);
    }
  }
  if (line.status >= 0) return line;
  if (line.files.empty()) line.files.push_back(nullptr);
  if (line.options.inPlace && line.options.check)
    line.status = Refuse("-i and --check exclude each other");
  for (const char* file : line.files)
    if (line.status < 0 && line.options.inPlace && file == nullptr)
      line.status = Refuse("-i needs the names of files, not standard input");
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  if (line.status >= 0) return line.status;
  int status = 0;
  for (const char* file : line.files) {
    const int fileStatus = FormatFile(file, line.options);
    if (fileStatus > status) status = fileStatus;
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("fsmgen-fmt: standard output");
    status = 2;
  }
  return status;
}
