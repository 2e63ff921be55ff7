#include "check/description_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "base/run.h"
#include "check/model_check.h"
#include "check/report.h"
#include "model/model.h"
#include "reader/reader.h"
#include "reader/scanner.h"

namespace {

constexpr char kCtrlZ = 26;

struct Stray {
  SourcePos pos;
  char c;
};

std::vector<Stray> Strays;

// A stream that keeps in memory what one run prints on it.
class CaughtStream {
 public:
  // A stream the system refuses is memory that ran out: no message of the
  // run could be kept.
  CaughtStream() : stream_(open_memstream(&text_, &size_)) {
    if (stream_ == nullptr) throw std::bad_alloc();
  }
  ~CaughtStream() {
    std::fclose(stream_);
    std::free(text_);
  }
  FILE* stream() const { return stream_; }
  std::string Text() {
    std::fflush(stream_);
    return std::string(text_, size_);
  }

 private:
  char* text_ = nullptr;
  size_t size_ = 0;
  FILE* stream_;
};

bool IsNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)); }

// One warning for each run of adjacent stray characters; text is the
// description as the scanner read it, so that a stray's line and column
// find its neighbours.
void StrayFindings(std::string_view text, std::vector<Finding>& findings) {
  size_t offset = 0;  // of the start of line `line` in text
  int line = 1;
  size_t i = 0;
  while (i < Strays.size()) {
    const SourcePos pos = Strays[i].pos;
    for (; line < pos.line; ++line) offset = text.find('\n', offset) + 1;
    const size_t start = offset + pos.column - 1;
    size_t end = start + 1;
    for (++i; i < Strays.size() && Strays[i].pos.line == pos.line &&
              offset + Strays[i].pos.column - 1 == end;
         ++i)
      ++end;
    const std::string_view run = text.substr(start, end - start);
    const std::string what =
        std::string(run.size() == 1 ? "character '" : "characters '") +
        ShownBytes(run) + "'";
    std::string message = "stray " + what + " dropped";
    if (end < text.size() && IsLetter(text[end])) {
      size_t nameEnd = end;
      while (nameEnd < text.size() && IsNameCharacter(text[nameEnd])) ++nameEnd;
      message +=
          ": the name after " + std::string(run.size() == 1 ? "it" : "them") +
          " is read as '" + std::string(text.substr(end, nameEnd - end)) + "'";
    } else if (start > 0 && IsNameCharacter(text[start - 1])) {
      message += ": it ends the name before it";
    }
    findings.push_back({pos, Severity::kWarning, message, {}});
  }
}

// fsmgen's messages start "Line N:", "Line N: " or "Line: N."; N is where
// the refusal is reported.
int MessageLine(const std::string& message, int fallback) {
  if (message.compare(0, 4, "Line") != 0) return fallback;
  size_t i = 4;
  while (i < message.size() && (message[i] == ':' || message[i] == ' ')) ++i;
  int line = 0;
  bool digits = false;
  for (; i < message.size() &&
         std::isdigit(static_cast<unsigned char>(message[i]));
       ++i) {
    line = line * 10 + (message[i] - '0');
    digits = true;
  }
  return digits ? line : fallback;
}

Finding Refusal(std::string message) {
  while (!message.empty() && message.back() == '\n') message.pop_back();
  const size_t lineEnd = message.find('\n');
  if (lineEnd != std::string::npos) message.resize(lineEnd);
  const int line = MessageLine(message, TokenLine);
  const int column = line == TokenLine ? TokenColumn : 1;
  return {{line, column}, Severity::kError, message, {}};
}

}  // namespace

void RecordStray(char c) { Strays.push_back({{TokenLine, TokenColumn}, c}); }

std::vector<Finding> FindingsOfReadModel(std::string_view text) {
  std::vector<Finding> findings;
  StrayFindings(text, findings);
  Strays.clear();
  CheckModel(findings);
  SortInTextOrder(findings);
  return findings;
}

bool IsScannedText(std::string_view input) {
  return input.find('\r') == std::string_view::npos &&
         input.find(kCtrlZ) == std::string_view::npos;
}

std::string ScannedText(std::string_view input) {
  std::string text;
  text.reserve(input.size());
  for (char c : input) {
    if (c == kCtrlZ) break;
    if (c != '\r') text += c;
  }
  return text;
}

namespace {

// Runs the reader over in with its messages caught and the stray
// characters recorded; fsmgen's status for the description.
int ReadCaught(FILE* in, std::string& refusal) {
  CaughtStream messages, errors;
  FILE* const previousMessageOut = MessageOut;
  FILE* const previousErrorOut = ErrorOut;
  MessageOut = messages.stream();
  ErrorOut = errors.stream();
  StrayRecorder = RecordStray;
  Strays.clear();
  KeepSourcePositions = true;
  const int status = RunDescription(in, nullptr);
  StrayRecorder = nullptr;
  MessageOut = previousMessageOut;
  ErrorOut = previousErrorOut;
  if (status != 0) refusal = messages.Text() + errors.Text();
  return status;
}

// The findings once the reader has run: those of the model it accepted,
// or its refusal, beside those of the stray characters in text.
std::vector<Finding> FindingsOfRun(int status, const std::string& refusal,
                                   std::string_view text) {
  if (status == 0) return FindingsOfReadModel(text);
  std::vector<Finding> findings;
  StrayFindings(text, findings);
  Strays.clear();
  findings.push_back(Refusal(refusal));
  SortInTextOrder(findings);
  return findings;
}

}  // namespace

std::vector<Finding> CheckDescription(std::string_view input) {
  // Most texts are as the scanner reads them: no copy of those.
  const bool scanned = IsScannedText(input);
  const std::string copy = scanned ? std::string() : ScannedText(input);
  const std::string_view text = scanned ? input : std::string_view(copy);
  FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  static char empty;
  if (text.empty()) in = fmemopen(&empty, 0, "r");
  std::string refusal;
  const int status = ReadCaught(in, refusal);
  std::fclose(in);
  return FindingsOfRun(status, refusal, text);
}

bool CheckDescriptionFile(FILE* in, std::vector<Finding>& findings) {
  std::string refusal;
  const int status = ReadCaught(in, refusal);
  if (std::ferror(in)) return false;
  // Only the stray characters need the text, and most descriptions have
  // none: it is read again, whole, for those that do.
  std::string text;
  if (!Strays.empty()) {
    std::rewind(in);
    if (!ReadAll(in, text)) return false;
    if (!IsScannedText(text)) text = ScannedText(text);
  }
  findings = FindingsOfRun(status, refusal, text);
  return true;
}

bool ReadAll(FILE* in, std::string& text) {
  struct stat file;
  if (fstat(fileno(in), &file) == 0 && S_ISREG(file.st_mode))
    text.reserve(static_cast<size_t>(file.st_size));
  char block[1 << 16];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0)
    text.append(block, got);
  return !std::ferror(in);
}
