// fsmgen-line-directives DESCRIPTION GENERATED COPY: writes on standard
// output the copy of GENERATED (the .cpp fsmgen wrote from DESCRIPTION)
// that the build compiles as COPY, with #line directives that report its
// transition functions and their calls at the description's lines. An
// internal program of fsmgen_generate: a description it cannot read, or a
// generated file of another shape, gives the copy unchanged, so that the
// directives never fail a build.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "base/input_file.h"
#include "base/tool_options.h"
#include "lines/line_directives.h"
#include "reader/reader.h"

namespace {

constexpr const char* kProgram = "fsmgen-line-directives";

const char kHelp[] =
    "usage: fsmgen-line-directives DESCRIPTION GENERATED COPY\n"
    "\n"
    "Writes on standard output the copy of GENERATED, the .cpp fsmgen wrote\n"
    "from DESCRIPTION, that a build compiles as COPY, with #line directives\n"
    "that put its transition functions and their calls at the description's\n"
    "lines. A description it cannot read, or a GENERATED of another shape,\n"
    "gives the copy unchanged. fsmgen_generate runs it; it is not installed\n"
    "on the path.\n"
    "\n"
    "  -h, --help print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit status: 0 the copy is written, 1 GENERATED could not be read or\n"
    "standard output could not be written, 2 the command line was refused.\n";

// The description's absolute name, as the build log and debuggers show it.
std::string AbsoluteName(const char* path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? std::string(path) : absolute.string();
}

// Reads the description as fsmgen did, with places kept and nothing
// printed; whether it was accepted.
bool ReadDescription(const char* description) {
  FILE* in = std::fopen(description, "r");
  if (in == nullptr) return false;
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.keepPlaces = true;
  // Only the model's places are read, never the scanner's offsets.
  settings.scanAhead = true;
  const int status = RunDescription(in, settings);
  const bool read = status == 0 && !std::ferror(in);
  std::fclose(in);
  return read;
}

// Opens GENERATED to be read twice: a regular file as it is, anything else
// (a pipe) read whole into held first. Null when it cannot be read, errno
// then telling why.
FILE* OpenGenerated(const char* name, std::string& held) {
  FILE* in = std::fopen(name, "r");
  if (in == nullptr) return nullptr;
  struct stat file;
  if (fstat(fileno(in), &file) == 0 && S_ISREG(file.st_mode)) return in;
  const bool read = ReadAll(in, held);
  const int error = errno;
  std::fclose(in);
  errno = error;
  return read ? OpenText(held) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const ToolCommandLine tool{kProgram, kHelp, {}, kAnyNumberOfFiles};
  std::vector<const char*> files;
  if (const int status = ReadToolArguments(tool, argc, argv, files);
      status >= 0)
    return status;
  if (files.size() != 3)
    return RefuseCommandLine(tool, "expected DESCRIPTION GENERATED COPY");
  const char* const description = files[0];
  const char* const generatedName = files[1];
  const char* const copy = files[2];
  std::string held;  // a GENERATED that cannot be read twice, read whole
  FILE* generatedFile = OpenGenerated(generatedName, held);
  if (generatedFile == nullptr) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, generatedName,
                 std::strerror(errno));
    return 1;
  }

  // Its first block is read before the description, so that a file that
  // cannot be read fails at once; a small one is then read only once.
  GeneratedText generated(generatedFile);
  if (!generated.Start()) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, generatedName,
                 std::strerror(errno));
    std::fclose(generatedFile);
    return 1;
  }

  // No directives, and the copy as it stands, for names no directive can
  // hold or a description read otherwise than fsmgen read it.
  DirectiveFiles directives;
  const bool named =
      DirectiveFileName(AbsoluteName(description), directives.description) &&
      DirectiveFileName(copy, directives.copy) && ReadDescription(description);
  errno = 0;
  CopyStatus status =
      WriteWithLineDirectives(generated, named ? &directives : nullptr, stdout);
  if (status == CopyStatus::kWritten && std::fflush(stdout) != 0)
    status = CopyStatus::kWriteFailed;
  const int error = errno != 0 ? errno : EIO;
  std::fclose(generatedFile);
  if (status == CopyStatus::kWritten) return 0;
  if (status == CopyStatus::kChanged)
    std::fprintf(stderr, "%s: %s: changed while it was read\n", kProgram,
                 generatedName);
  else
    std::fprintf(
        stderr, "%s: %s: %s\n", kProgram,
        status == CopyStatus::kReadFailed ? generatedName : "standard output",
        std::strerror(error));
  return 1;
}
