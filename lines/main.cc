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
#include "base/write_product.h"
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

// The copy with directives, or the generated text when the description
// cannot be read as fsmgen read it.
std::string DirectedCopy(const std::string& generated, const char* description,
                         const char* copy) {
  DirectiveFiles files;
  if (!DirectiveFileName(AbsoluteName(description), files.description) ||
      !DirectiveFileName(copy, files.copy))
    return generated;
  FILE* in = std::fopen(description, "r");
  if (in == nullptr) return generated;
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.keepPlaces = true;
  const int status = RunDescription(in, settings);
  const bool read = status == 0 && !std::ferror(in);
  std::fclose(in);
  return read ? WithLineDirectives(generated, files) : generated;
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
  return WriteProduct(DirectedCopy(generated, argv[1], argv[3]), kProgram);
}
