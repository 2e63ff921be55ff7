#include "check/description_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "base/input_file.h"
#include "base/run.h"
#include "check/model_check.h"
#include "check/report.h"
#include "model/model.h"
#include "reader/reader.h"
#include "reader/scanner.h"
#include "reader/text_input.h"

namespace {

struct Stray {
  SourcePos pos;
  char c;
};

std::vector<Stray> Strays;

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

// fsmgen's refusal at the place it reports: the line its message names
// (the token's, for a message that names none) and the token's column when
// that is the line the token stands on.
Finding RefusalFinding(const Refusal& refusal) {
  const int line = refusal.line != 0 ? refusal.line : TokenLine;
  const int column = refusal.column != 0 ? refusal.column
                     : line == TokenLine ? TokenColumn
                                         : 1;
  return {{line, column}, Severity::kError, refusal.message, {}};
}

void RecordStray(char c) { Strays.push_back({{TokenLine, TokenColumn}, c}); }

// The findings of the accepted model and of the recorded stray characters
// in text (as ScannedText gives it), in text order.
std::vector<Finding> FindingsOfReadModel(std::string_view text) {
  std::vector<Finding> findings;
  StrayFindings(text, findings);
  Strays.clear();
  CheckModel(findings);
  SortInTextOrder(findings);
  return findings;
}

// Runs the reader over in with nothing printed and the stray characters
// recorded; fsmgen's status for the description.
int ReadQuietly(FILE* in, Refusal& refusal) {
  Strays.clear();
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.keepPlaces = true;
  settings.strayRecorder = RecordStray;
  return RunDescription(in, settings, &refusal);
}

// The findings once the reader has run: those of the model it accepted,
// or its refusal, beside those of the stray characters in text.
std::vector<Finding> FindingsOfRun(int status, const Refusal& refusal,
                                   std::string_view text) {
  if (status == 0) return FindingsOfReadModel(text);
  std::vector<Finding> findings;
  StrayFindings(text, findings);
  Strays.clear();
  findings.push_back(RefusalFinding(refusal));
  SortInTextOrder(findings);
  return findings;
}

}  // namespace

std::vector<Finding> CheckDescription(std::string_view input) {
  // Most texts are as the scanner reads them: no copy of those.
  const bool scanned = IsScannedText(input);
  const std::string copy = scanned ? std::string() : ScannedText(input);
  const std::string_view text = scanned ? input : std::string_view(copy);
  FILE* in = OpenText(text);
  Refusal refusal;
  const int status = ReadQuietly(in, refusal);
  std::fclose(in);
  return FindingsOfRun(status, refusal, text);
}

bool CheckDescriptionFile(FILE* in, std::vector<Finding>& findings) {
  Refusal refusal;
  const int status = ReadQuietly(in, refusal);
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
