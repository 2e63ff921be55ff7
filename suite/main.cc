// fsmgen-test: reads one state-machine description (a file, or standard
// input) and writes its own test suite: the recording context's stand-in
// headers and <machine>_test.cpp, or, with --check, tells whether a kept
// suite is still the suite of the description.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input_file.h"
#include "base/run.h"
#include "base/tool_options.h"
#include "check/description_check.h"
#include "check/model_check.h"
#include "check/report.h"
#include "reader/tool_reading.h"
#include "suite/stand_ins.h"
#include "suite/suite_check.h"
#include "suite/suite_rows.h"
#include "suite/suite_writer.h"

namespace {

const char kHelp[] =
    "usage: fsmgen-test [--framework=gtest|doctest] -o DIR [file]\n"
    "       fsmgen-test [--framework=gtest|doctest] --check SUITE [file]\n"
    "\n"
    "Reads one state-machine description (the file, or standard input when\n"
    "there is none or it is -), checks it as fsmgen-check does, and writes\n"
    "the machine's own test suite into the folder DIR: <machine>_test.cpp,\n"
    "one named case per row (each transition each plain state takes, the\n"
    "events each plain state ignores) and a tour from the initial state,\n"
    "and, for each Header item, a stand-in header that defines the context\n"
    "class with every action recording its name (without a Header item,\n"
    "fsmgen_test_context.h, which the suite includes and the machine's\n"
    ".cpp needs to be compiled with). A file whose bytes stay the same is\n"
    "not written again.\n"
    "\n"
    "  -o, --output=DIR       the folder to write into (made if missing)\n"
    "  --check=SUITE          write nothing: tell whether the kept suite\n"
    "                         SUITE is still the description's, and name\n"
    "                         the rows that differ\n"
    "  --framework=gtest      the suite for GoogleTest (the default)\n"
    "  --framework=doctest    the suite for doctest\n"
    "  -h, --help             print this text\n"
    "  --version              print the version\n"
    "\n"
    "A description that fsmgen-check finds an error in is refused with the\n"
    "first error, in its form, on standard error, and nothing is written.\n"
    "Exit status: 0 suite written, or the kept suite matches; 1 description\n"
    "refused, the kept suite differs, or a file could not be written or\n"
    "read; 2 input unreadable or wrong command line.\n";

constexpr const char kProgram[] = "fsmgen-test";

// Reads the description in text into the model; on a refusal or an error
// of the checker prints the checker's first error and returns the status.
int ReadAccepted(const std::string& text, const char* file) {
  // The places, for the checker's findings.
  const int status = ReadDescriptionText(text, true);
  if (status == 0 && ErrorCount(ModelFindings(), false) == 0) return 0;
  for (const Finding& finding : CheckDescription(text)) {
    if (!IsError(finding, false)) continue;
    PrintFindings(stderr, InputName(file), {finding}, false);
    break;
  }
  return status != 0 ? status : 1;
}

// Writes text into path unless the file holds it already, through a
// temporary file renamed over it, so that a failed write leaves the file
// as it was; false after reporting why it could not.
// Whether the file path holds text and nothing more: read a block at a
// time, so that a large suite is not held twice.
bool Holds(const std::string& path, std::string_view text) {
  FILE* old = std::fopen(path.c_str(), "rb");
  if (old == nullptr) return false;
  char block[1 << 16];
  bool same = true;
  while (same) {
    const size_t got = std::fread(block, 1, sizeof block, old);
    same = got <= text.size() && std::memcmp(block, text.data(), got) == 0;
    text.remove_prefix(same ? got : 0);
    if (got < sizeof block) break;
  }
  same = same && text.empty() && !std::ferror(old);
  std::fclose(old);
  return same;
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  if (Holds(path, text)) return true;
  const std::string temporary = path + ".fsmgen-test";
  errno = 0;
  FILE* out = std::fopen(temporary.c_str(), "wb");
  bool written = out != nullptr &&
                 std::fwrite(text.data(), 1, text.size(), out) == text.size();
  int error = errno;
  if (out != nullptr && std::fclose(out) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    std::remove(temporary.c_str());
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, path.c_str(),
                 std::strerror(error != 0 ? error : EIO));
  }
  return written;
}

int WriteSuite(const std::string& folder, std::string suite) {
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, folder.c_str(),
                 std::strerror(errno));
    return 1;
  }
  std::vector<SuiteFile> files = StandInHeaders();
  files.push_back({SuiteFileName(), std::move(suite)});
  for (const SuiteFile& file : files)
    if (!WriteIfChanged(folder + "/" + file.name, file.text)) return 1;
  return 0;
}

int CheckKeptSuite(const char* kept, const std::string& suite) {
  FILE* in = std::fopen(kept, "rb");
  std::string text;
  if (in == nullptr || !ReadAll(in, text)) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, kept, std::strerror(errno));
    if (in != nullptr) std::fclose(in);
    return 1;
  }
  std::fclose(in);
  const std::vector<std::string> differences = SuiteDifferences(text, suite);
  for (const std::string& difference : differences)
    std::printf("%s: %s\n", kept, difference.c_str());
  return differences.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Framework framework = Framework::kGtest;
  const char* folder = nullptr;
  const char* kept = nullptr;
  const ToolCommandLine tool{
      kProgram,
      kHelp,
      {{0, "framework", "gtest|doctest",
        [&](size_t v) {
          framework = v == 0 ? Framework::kGtest : Framework::kDoctest;
        }},
       {'o', "output", "DIR", nullptr, [&](const char* v) { folder = v; }},
       {0, "check", "SUITE", nullptr, [&](const char* v) { kept = v; }}},
      1};
  const char* file = nullptr;
  if (const int status = ReadToolFile(tool, argc, argv, file); status >= 0)
    return status;
  if ((folder == nullptr) == (kept == nullptr))
    return RefuseCommandLine(tool, folder == nullptr
                                       ? "-o DIR or --check SUITE is needed"
                                       : "-o and --check exclude each other");
  std::string text;
  if (const int read = ReadInputText(file, kProgram, text); read != 0)
    return read;
  std::string suite;
  const int status = RunProtected([&] {
    if (const int refused = ReadAccepted(text, file); refused != 0)
      EndRun(refused);
    suite = SuiteText(BuildSuiteRows(), framework);
  });
  if (status != 0) return status;
  return kept != nullptr ? CheckKeptSuite(kept, suite)
                         : WriteSuite(folder, std::move(suite));
}
