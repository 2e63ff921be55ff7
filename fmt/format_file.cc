#include "fmt/format_file.h"
#include "base/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/input_file.h"
#include "fmt/format.h"
#include "fmt/unified_diff.h"

namespace {

constexpr const char* kProgram = "fsmgen-fmt";

int Failed(std::string_view name, int error) {
  std::fprintf(stderr, "%s: %.*s: %s\n", kProgram,
               static_cast<int>(name.size()), name.data(),
               std::strerror(error));
  return 2;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

// Replaces the file at path by text at once: a temporary file beside it,
// given the file's mode, renamed over it; errno tells why on false. A
// symbolic link keeps pointing at the rewritten file.
bool Rewrite(const char* path, std::string_view text) {
  char* real = realpath(path, nullptr);
  if (real == nullptr) return false;
  const std::string target = real;
  std::free(real);
  struct stat file;
  if (stat(target.c_str(), &file) != 0) return false;
  std::string temporary = target + ".fsmgen-fmt-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  bool done = fchmod(fd, file.st_mode & 07777) == 0 && WriteAll(fd, text) &&
              fsync(fd) == 0;
  int failure = done ? 0 : errno;
  if (close(fd) != 0 && done) {
    done = false;
    failure = errno;
  }
  if (done && std::rename(temporary.c_str(), target.c_str()) == 0) return true;
  if (done) failure = errno;
  unlink(temporary.c_str());
  errno = failure;
  return false;
}

void PrintRefusal(std::string_view name, const FormatResult& result) {
  std::fprintf(stderr, "%.*s:%d:%d: error: %s\n", static_cast<int>(name.size()),
               name.data(), result.at.line, result.at.column,
               result.message.c_str());
}

int Emit(const char* path, std::string_view name, std::string_view input,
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
  if (options.inPlace) {
    if (changed && !Rewrite(path, formatted)) return Failed(name, errno);
    return 0;
  }
  if (!options.diff) std::fwrite(formatted.data(), 1, formatted.size(), stdout);
  return 0;
}

}  // namespace

int FormatFile(const char* path, const FormatOptions& options) {
  const std::string_view name = path != nullptr ? path : "<stdin>";
  errno = 0;
  FILE* in = path != nullptr ? std::fopen(path, "rb") : stdin;
  if (in == nullptr) return Failed(name, errno);
  std::string input;
  const bool read = ReadAll(in, input);
  const int error = errno;
  if (in != stdin) std::fclose(in);
  if (!read) return Failed(name, error != 0 ? error : EIO);
  const FormatResult result = FormatDescription(input);
  if (result.status == 2 && result.at.line == 0) {
    std::fprintf(stderr, "%s: %.*s: %s\n", kProgram,
                 static_cast<int>(name.size()), name.data(),
                 result.message.c_str());
    return 2;
  }
  if (result.status != 0) {
    PrintRefusal(name, result);
    return 1;
  }
  return Emit(path, name, input, result.text, options);
}
