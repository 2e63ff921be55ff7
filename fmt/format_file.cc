#include "fmt/format_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "base/input_file.h"
#include "check/description_check.h"
#include "check/report.h"
#include "fmt/format.h"
#include "fmt/in_place.h"
#include "fmt/unified_diff.h"

namespace {

constexpr const char* kProgram = "fsmgen-fmt";

int Failed(std::string_view name, std::string_view reason) {
  std::fprintf(stderr, "%s: %.*s: %.*s\n", kProgram,
               static_cast<int>(name.size()), name.data(),
               static_cast<int>(reason.size()), reason.data());
  return 2;
}

int Failed(std::string_view name, int error) {
  return Failed(name, std::strerror(error));
}

// The refusal of input: the checker's first error about how the text
// reads, with its notes, as fsmgen-check prints it; the formatter's own
// message where fsmgen reads the text and only its layout would read
// otherwise (or where the checker has no such error).
void PrintRefusal(std::string_view name, std::string_view input,
                  const FormatResult& result) {
  if (!result.layoutRefused)
    for (const Finding& finding : CheckDescription(input)) {
      if (!IsError(finding, false) || IsAboutMeaning(finding.kind)) continue;
      PrintFindings(stderr, name, {finding}, false);
      return;
    }
  std::fprintf(stderr, "%.*s:%d:%d: error: %s\n", static_cast<int>(name.size()),
               name.data(), result.at.line, result.at.column,
               result.message.c_str());
}

// Writes what options ask for of the formatted text of input; file is the
// file read for -i.
int Emit(InPlaceFile* file, std::string_view name, std::string_view input,
         const std::string& formatted, const FormatOptions& options) {
  const bool changed = formatted != input;
  if (options.diff && changed) {
    const std::string diff = UnifiedDiff(name, input, formatted);
    std::fwrite(diff.data(), 1, diff.size(), stdout);
  }
  if (options.check) {
    if (changed && !options.diff)
      std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
    return changed ? 1 : 0;
  }
  if (file != nullptr) {
    if (!changed) return 0;
    const std::string reason = file->Rewrite(formatted);
    return reason.empty() ? 0 : Failed(name, reason);
  }
  if (!options.diff) std::fwrite(formatted.data(), 1, formatted.size(), stdout);
  return 0;
}

// Reads the file at path (standard input for a null path) into input.
int ReadInput(const char* path, std::string_view name, std::string& input) {
  errno = 0;
  FILE* in = path != nullptr ? std::fopen(path, "rb") : stdin;
  if (in == nullptr) return Failed(name, errno);
  // Closed however the read ends, memory running out included.
  const std::unique_ptr<FILE, int (*)(FILE*)> closed(in != stdin ? in : nullptr,
                                                     std::fclose);
  const bool read = ReadAll(in, input);
  return read ? 0 : Failed(name, errno != 0 ? errno : EIO);
}

// FormatFile, with memory that runs out thrown.
int FormatNamed(const char* path, std::string_view name,
                const FormatOptions& options) {
  InPlaceFile file;
  std::string read;
  if (options.inPlace) {
    if (const std::string reason = file.Read(path); !reason.empty())
      return Failed(name, reason);
  } else if (const int status = ReadInput(path, name, read); status != 0) {
    return status;
  }
  const std::string& input = options.inPlace ? file.text() : read;
  const FormatResult result = FormatDescription(input);
  if (result.status == 2 && result.at.line == 0)
    return Failed(name, result.message);
  if (result.status != 0) {
    PrintRefusal(name, input, result);
    return 1;
  }
  return Emit(options.inPlace ? &file : nullptr, name, input, result.text,
              options);
}

}  // namespace

int FormatFile(const char* path, const FormatOptions& options) {
  const std::string_view name = path != nullptr ? path : "<stdin>";
  try {
    return FormatNamed(path, name, options);
  } catch (const std::bad_alloc&) {
    return Failed(name, "out of memory");
  }
}
