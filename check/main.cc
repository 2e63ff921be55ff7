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

#include "base/input_file.h"
#include "base/tool_options.h"
#include "check/description_check.h"
#include "check/report.h"

namespace {

const char kHelp[] =
    "usage: fsmgen-check [--werror] [file...]\n"
    "\n"
    "Reads each state-machine description (standard input when no file is\n"
    "given, or for a file named -), exactly as fsmgen reads it, and reports\n"
    "what would make the generated code fail to compile (errors) or\n"
    "misbehave (warnings), one line each: file:line:column: error: text.\n"
    "Writes no file.\n"
    "\n"
    "  --werror    treat warnings as errors\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "  --          end of the options: every argument after it is a file\n"
    "\n"
    "Exit status: 0 no error, 1 an error, 2 a file could not be read, memory\n"
    "ran out or the command line is wrong.\n";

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

// Checks one file (or standard input for "-"); the exit status of that
// file alone.
int CheckFile(const char* path, bool werror) {
  const std::string_view shown = InputName(path);
  FILE* in = OpenInput(path, "fsmgen-check");
  if (in == nullptr) return 2;
  errno = 0;
  std::vector<Finding> findings;
  const bool read = Check(in, findings);
  const int error = errno != 0 ? errno : EIO;
  CloseInput(in);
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
                 InputName(path));
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool werror = false;
  const ToolCommandLine tool{
      "fsmgen-check",
      kHelp,
      {{0, "werror", nullptr, [&](size_t) { werror = true; }}},
      kAnyNumberOfFiles};
  std::vector<const char*> files;
  if (const int status = ReadToolFiles(tool, argc, argv, files); status >= 0)
    return status;
  int status = 0;
  for (const char* file : files) {
    const int fileStatus = CheckFileOrReport(file, werror);
    if (fileStatus > status) status = fileStatus;
  }
  return status;
}
