// fsmgen-check: reads state-machine descriptions and reports, in the form
// compilers use, everything that makes the code fsmgen writes for them fail
// to compile or misbehave.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_file.h"
#include "base/tool_options.h"
#include "check/description_check.h"
#include "check/run_report.h"

namespace {

const char kOutOfMemory[] = "out of dynamic memory";

const char kHelp[] =
    "usage: fsmgen-check [--werror] [--remarks] [--format=gnu|json|sarif]\n"
    "                    [file...]\n"
    "\n"
    "Reads each state-machine description (standard input when no file is\n"
    "given, or for a file named -), exactly as fsmgen reads it, and reports\n"
    "what would make the generated code fail to compile (errors) or\n"
    "misbehave (warnings), one line each: file:line:column: error: text.\n"
    "Writes no file.\n"
    "\n"
    "  --werror          treat warnings as errors\n"
    "  --remarks         also report remarks: what is legitimate but worth\n"
    "                    a look (a state with no transition, which the\n"
    "                    machine never leaves); never errors\n"
    "  --format=FORMAT   gnu: those lines (the default); json: one JSON\n"
    "                    document of every file's findings; sarif: a\n"
    "                    SARIF 2.1.0 log\n"
    "  -h, --help        print this text\n"
    "  --version         print the version\n"
    "  --                end of the options: every argument after it is a\n"
    "                    file\n"
    "\n"
    "Exit status: 0 no error, 1 an error, 2 a file could not be read, memory\n"
    "ran out, the command line is wrong or the report could not be\n"
    "written.\n";

bool IsRegularFile(FILE* in) {
  struct stat file;
  return fstat(fileno(in), &file) == 0 && S_ISREG(file.st_mode);
}

// The findings of the description in, false when a read fails; text, when
// given, receives the description as read if there are findings. A named
// regular file is read as fsmgen reads it, in one pass (and again, whole,
// for its text); any other stream (standard input, a pipe), which may not
// be read twice, is read whole first.
bool Check(FILE* in, std::vector<Finding>& findings, std::string* text) {
  if (in != stdin && IsRegularFile(in))
    return CheckDescriptionFile(in, findings, text);
  std::string all;
  if (!ReadAll(in, all)) return false;
  findings = CheckDescription(all);
  if (text != nullptr && !findings.empty()) *text = std::move(all);
  return true;
}

// What the command line asks of the findings.
struct Asked {
  bool werror = false;   // warnings count as errors
  bool remarks = false;  // remarks are reported
};

// Checks one file (or standard input for "-") into report; the exit status
// of that file alone.
int CheckFile(const char* path, Asked asked, RunReport& report) {
  const std::string_view shown = InputName(path);
  FILE* in = OpenInput(path, "fsmgen-check");
  if (in == nullptr) {
    report.NotChecked(shown, std::strerror(errno));
    return 2;
  }
  errno = 0;
  std::vector<Finding> findings;
  std::string text;
  const bool read = Check(in, findings, report.NeedsText() ? &text : nullptr);
  const int error = errno != 0 ? errno : EIO;
  CloseInput(in);
  if (!read) {
    std::fprintf(stderr, "fsmgen-check: %.*s: %s\n",
                 static_cast<int>(shown.size()), shown.data(),
                 std::strerror(error));
    report.NotChecked(shown, std::strerror(error));
    return 2;
  }
  if (!asked.remarks) DropRemarks(findings);
  report.Checked(shown, findings, text);
  return ErrorCount(findings, asked.werror) > 0 ? 1 : 0;
}

// CheckFile, where memory that runs out fails that file alone, as a read
// does; the reader's own runs report it as a refusal of the description.
int CheckFileOrReport(const char* path, Asked asked, RunReport& report) {
  try {
    return CheckFile(path, asked, report);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "fsmgen-check: %s: %s\n", InputName(path),
                 kOutOfMemory);
    report.NotChecked(InputName(path), kOutOfMemory);
    return 2;
  }
}

// Checks the files into a report in format; the exit status of the run.
int CheckFiles(const std::vector<const char*>& files, ReportFormat format,
               Asked asked) {
  try {
    const std::unique_ptr<RunReport> report =
        MakeRunReport(format, asked.werror);
    int status = 0;
    for (const char* file : files) {
      const int fileStatus = CheckFileOrReport(file, asked, *report);
      if (fileStatus > status) status = fileStatus;
    }
    return report->Finish(status);
  } catch (const std::bad_alloc&) {
    // coverage: unreachable, no test can make memory fail outside a file
    std::fprintf(stderr, "fsmgen-check: %s\n", kOutOfMemory);
    return 2;  // coverage: unreachable, as above
  }            // coverage: unreachable, as above
}

}  // namespace

int main(int argc, char** argv) {
  Asked asked;
  ReportFormat format = ReportFormat::kGnu;
  const ToolCommandLine tool{
      "fsmgen-check",
      kHelp,
      {{0, "werror", nullptr, [&](size_t) { asked.werror = true; }},
       {0, "remarks", nullptr, [&](size_t) { asked.remarks = true; }},
       {0, "format", "gnu|json|sarif",
        [&](size_t value) {
          const ReportFormat formats[] = {
              ReportFormat::kGnu, ReportFormat::kJson, ReportFormat::kSarif};
          format = formats[value];
        }}},
      kAnyNumberOfFiles};
  std::vector<const char*> files;
  if (const int status = ReadToolFiles(tool, argc, argv, files); status >= 0)
    return status;
  return CheckFiles(files, format, asked);
}
