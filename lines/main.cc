// fsmgen-line-directives DESCRIPTION GENERATED COPY: writes on standard
// output the copy of GENERATED (the .cpp fsmgen wrote from DESCRIPTION)
// that the build compiles as COPY, with #line directives that report its
// transition functions and their calls at the description's lines. An
// internal program of fsmgen_generate: a description it cannot read, or a
// generated file of another shape, gives the copy unchanged, so that the
// directives never fail a build.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/input_file.h"
#include "lines/line_directives.h"
#include "reader/reader.h"

namespace {

constexpr const char* kProgram = "fsmgen-line-directives";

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
  const int status = RunDescription(in, settings);
  const bool read = status == 0 && !std::ferror(in);
  std::fclose(in);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s DESCRIPTION GENERATED COPY\n", kProgram);
    return 2;
  }
  FILE* generatedFile = std::fopen(argv[2], "r");
  std::string generated;
  if (generatedFile == nullptr || !ReadAll(generatedFile, generated)) {
    std::fprintf(stderr, "%s: %s: %s\n", kProgram, argv[2],
                 std::strerror(errno));
    if (generatedFile != nullptr) std::fclose(generatedFile);
    return 1;
  }
  std::fclose(generatedFile);

  // No directives, and the copy as it stands, for names no directive can
  // hold or a description read otherwise than fsmgen read it.
  DirectiveFiles files;
  const bool named =
      DirectiveFileName(AbsoluteName(argv[1]), files.description) &&
      DirectiveFileName(argv[3], files.copy) && ReadDescription(argv[1]);
  errno = 0;
  if (WriteWithLineDirectives(generated, named ? &files : nullptr, stdout) &&
      std::fflush(stdout) == 0)
    return 0;
  std::fprintf(stderr, "%s: standard output: %s\n", kProgram,
               std::strerror(errno != 0 ? errno : EIO));
  return 1;
}
