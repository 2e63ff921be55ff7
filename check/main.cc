// fsmgen-check: reads state-machine descriptions and reports, in the form
// compilers use, everything that makes the code fsmgen writes for them fail
// to compile or misbehave.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "check/description_check.h"
#include "check/report.h"

namespace {

const char kUsage[] =
    "usage: fsmgen-check [--werror] [file...]\n"
    "\n"
    "Reads each state-machine description (standard input when no file is\n"
    "given), exactly as fsmgen reads it, and reports what would make the\n"
    "generated code fail to compile (errors) or misbehave (warnings), one\n"
    "line each: file:line:column: error: text. Writes no file.\n"
    "\n"
    "  --werror   treat warnings as errors\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit status: 0 no error, 1 an error, 2 a file could not be read, memory\n"
    "ran out or an option is unknown.\n";

const char kVersion[] = "fsmgen-check " FSMGEN_VERSION "\n";

bool IsRegularFile(FILE* in) {
  struct stat file;
  return fstat(fileno(in), &file) == 0 && S_ISREG(file.st_mode);
}

// The findings of the description in, false when a read fails. A named
// regular file is read as fsmgen reads it, in one pass; any other stream
// (standard input, a pipe), which may not be read twice, is read whole
// first.
bool Check(FILE* in, std::vector<Finding>& findings) {
  if (in != stdin && IsRegularFile(in))
    return CheckDescriptionFile(in, findings);
  std::string text;
  if (!ReadAll(in, text)) return false;
  findings = CheckDescription(text);
  return true;
}

// Checks one file (or standard input for a null path); the exit status of
// that file alone.
int CheckFile(const char* path, bool werror) {
  const std::string_view shown = path != nullptr ? path : "<stdin>";
  errno = 0;
  FILE* in = path != nullptr ? std::fopen(path, "rb") : stdin;
  std::vector<Finding> findings;
  const bool read = in != nullptr && Check(in, findings);
  const int error = errno != 0 ? errno : EIO;
  if (in != nullptr && in != stdin) std::fclose(in);
  if (!read) {
    std::fprintf(stderr, "fsmgen-check: %.*s: %s\n",
                 static_cast<int>(shown.size()), shown.data(),
                 std::strerror(error));
    return 2;
  }
  return PrintFindings(stdout, shown, findings, werror) > 0 ? 1 : 0;
}

// CheckFile, where memory that runs out fails that file alone, as a read
// does; the reader's own runs report it as a refusal of the description.
int CheckFileOrReport(const char* path, bool werror) {
  try {
    return CheckFile(path, werror);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "fsmgen-check: %s: out of dynamic memory\n",
                 path != nullptr ? path : "<stdin>");
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool werror = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-' && argv[first][1] != '\0';
       ++first) {
    const std::string_view option = argv[first];
    if (option == "--") {
      ++first;
      break;
    }
    if (option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (option == "--version") {
      std::fputs(kVersion, stdout);
      return 0;
    }
    if (option != "--werror") {
      std::fprintf(stderr, "fsmgen-check: unknown option '%s'\n\n%s",
                   argv[first], kUsage);
      return 2;
    }
    werror = true;
  }
  if (first == argc) return CheckFileOrReport(nullptr, werror);
  int status = 0;
  for (int i = first; i < argc; ++i) {
    const int fileStatus = CheckFileOrReport(argv[i], werror);
    if (fileStatus > status) status = fileStatus;
  }
  return status;
}
