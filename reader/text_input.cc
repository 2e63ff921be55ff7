#include "reader/text_input.h"

#include <cerrno>
#include <cstring>

#include "reader/scanner.h"

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kCtrlZ = 26;

bool InputEnded = false;  // a Ctrl-Z ended the input

// Removes carriage returns from buf[0..length) in place and cuts it at a
// Ctrl-Z, noting that in ended; returns the length kept. The one rule of
// text mode: the characters a read takes, and the text of the checker's
// columns.
size_t KeepText(char* buf, size_t length, bool& ended) {
  char* end = static_cast<char*>(std::memchr(buf, kCtrlZ, length));
  if (end != nullptr) {
    ended = true;
    length = static_cast<size_t>(end - buf);
  }
  char* kept = static_cast<char*>(std::memchr(buf, kCarriageReturn, length));
  if (kept == nullptr) return length;
  for (const char* c = kept; c != buf + length; ++c)
    if (*c != kCarriageReturn) *kept++ = *c;
  return static_cast<size_t>(kept - buf);
}

size_t ReadLine(FILE* in, char* buf, size_t max_size) {
  size_t taken = 0;
  while (taken < max_size) {
    int c = std::getc(in);
    if (c == EOF) {
      if (std::ferror(in)) ScannerFatal("input in flex scanner failed");
      break;
    }
    if (c == kCtrlZ) {
      InputEnded = true;
      break;
    }
    if (c == kCarriageReturn) continue;
    buf[taken++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  return taken;
}

size_t ReadBlock(FILE* in, char* buf, size_t max_size) {
  size_t taken = 0;
  while (taken < max_size && !InputEnded) {
    errno = 0;
    size_t got = std::fread(buf + taken, 1, max_size - taken, in);
    if (got == 0) {
      if (!std::ferror(in)) break;
      if (errno == EINTR) {
        std::clearerr(in);
        continue;
      }
      // Characters already taken are delivered; the next read fails.
      if (taken == 0) ScannerFatal("input in flex scanner failed");
      break;
    }
    taken += KeepText(buf + taken, got, InputEnded);
  }
  return taken;
}

}  // namespace

size_t ReadInput(FILE* in, char* buf, size_t max_size, bool terminal) {
  if (InputEnded) return 0;
  return terminal ? ReadLine(in, buf, max_size) : ReadBlock(in, buf, max_size);
}

void ResetTextInput() { InputEnded = false; }

bool IsScannedText(std::string_view input) {
  return std::memchr(input.data(), kCarriageReturn, input.size()) == nullptr &&
         std::memchr(input.data(), kCtrlZ, input.size()) == nullptr;
}

std::string ScannedText(std::string_view input) {
  std::string text(input);
  bool ended = false;
  text.resize(KeepText(text.data(), text.size(), ended));
  return text;
}
