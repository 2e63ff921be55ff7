/*
 * Opens, reads and closes a tool's input, which is standard input or a named file, and refuses a
 * folder. Each failure is reported on ErrorOut as program, file and error text. ReadInputText
 * chains OpenInput, ReadAll and CloseInput and returns 0 or 2. OpenText wraps text held in memory
 * as a stream.
 */
#include "base/input_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include "base/run.h"

namespace {

bool IsStandardInput(const char* path) {
  return path == nullptr || std::string_view(path) == "-";
}

bool IsFolder(FILE* in) {
  struct stat file;
  return fstat(fileno(in), &file) == 0 && S_ISDIR(file.st_mode);
}

}  // namespace

const char* InputName(const char* path) {
  return IsStandardInput(path) ? "<stdin>" : path;
}

FILE* OpenInput(const char* path, const char* program) {
  if (IsStandardInput(path)) return stdin;
  // Cleared so that a failure that leaves errno unset is reported as EIO below, not as a leftover
  // value.
  errno = 0;
  FILE* in = std::fopen(path, "rb");
  if (in != nullptr && IsFolder(in)) {
    std::fclose(in);
    in = nullptr;
    errno = EISDIR;
  }
  if (in == nullptr) {
    const int error = errno != 0 ? errno : EIO;
    std::fprintf(ErrorOut, "%s: %s: %s\n", program, path, std::strerror(error));
    // Set again after fprintf, which may change errno, so the caller still sees why the open
    // failed.
    errno = error;
  }
  return in;
}

void CloseInput(FILE* in) {
  if (in != nullptr && in != stdin) std::fclose(in);
}

int ReadInputText(const char* path, const char* program, std::string& text) {
  FILE* in = OpenInput(path, program);
  if (in == nullptr) return 2;
  const bool read = ReadAll(in, text);
  // Taken before CloseInput, whose fclose may change errno.
  const int error = errno;
  CloseInput(in);
  if (read) return 0;
  std::fprintf(ErrorOut, "%s: %s: %s\n", program, InputName(path),
               std::strerror(error));
  return 2;
}

FILE* OpenText(std::string_view text) {
  static char empty;  // fmemopen takes no buffer for no bytes
  FILE* in = text.empty()
                 ? fmemopen(&empty, 0, "r")
                 : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  if (in == nullptr) throw std::bad_alloc();
  return in;
}

bool ReadAll(FILE* in, std::string& text) {
  struct stat file;
  if (fstat(fileno(in), &file) == 0 && S_ISREG(file.st_mode))
    text.reserve(static_cast<size_t>(file.st_size));
  char block[1 << 16];
  for (;;) {
    errno = 0;
    const size_t got = std::fread(block, 1, sizeof block, in);
    text.append(block, got);
    // A full block may not be the end; only a short read means end of file or an error.
    if (got == sizeof block) continue;
    if (!std::ferror(in)) return true;
    // An interrupted read clears the stream's error flag and is tried again; any other error stops
    // the read.
    if (errno != EINTR) return false;
    std::clearerr(in);
  }
}
