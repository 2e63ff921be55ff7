#include "check/description_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>

#include "base/input_file.h"
#include "base/run.h"
#include "base/utf8.h"
#include "check/explanation.h"
#include "check/model_check.h"
#include "check/repaired_text.h"
#include "check/report.h"
#include "model/model.h"
#include "reader/keywords.h"
#include "reader/reader.h"
#include "reader/scanner.h"
#include "reader/text_input.h"

namespace {

struct Stray {
  SourcePos pos;
  char c;
};

std::vector<Stray> Strays;

// How many characters bytes holds: a valid UTF-8 sequence is one, any
// other byte one each.
size_t CharacterCount(std::string_view bytes) {
  size_t count = 0;
  for (size_t at = 0; at < bytes.size(); ++count) {
    uint32_t point = 0;
    const size_t length = DecodeUtf8(bytes, at, point);
    at += length != 0 ? length : 1;
  }
  return count;
}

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
    const bool one = CharacterCount(run) == 1;
    const std::string what = std::string(one ? "character '" : "characters '") +
                             ShownBytes(run) + "'";
    std::string message = "stray " + what + " dropped";
    if (end < text.size() && IsNameStart(text[end])) {
      size_t nameEnd = end;
      while (nameEnd < text.size() && IsNameCharacter(text[nameEnd])) ++nameEnd;
      message += ": the name after " + std::string(one ? "it" : "them") +
                 " is read as '" +
                 std::string(text.substr(end, nameEnd - end)) + "'";
    } else if (start > 0 && IsNameCharacter(text[start - 1])) {
      message += ": it ends the name before it";
    }
    Finding finding{pos, Severity::kWarning, message, {}};
    finding.kind = FindingKind::kStrayCharacters;
    finding.length = int(end - start);
    findings.push_back(std::move(finding));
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
  Finding finding{{line, column}, Severity::kError, refusal.message, {}};
  finding.kind = refusal.kind == Refusal::kScannerFatal
                     ? FindingKind::kScannerLimit
                     : FindingKind::kRefused;
  return finding;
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

// Strays becomes the stray characters of earlier and of Strays, each
// once, in text order.
void MergeStrays(std::vector<Stray> earlier) {
  const auto before = [](const Stray& a, const Stray& b) {
    return Before(a.pos, b.pos);
  };
  std::vector<Stray> merged;
  merged.reserve(earlier.size() + Strays.size());
  std::merge(earlier.begin(), earlier.end(), Strays.begin(), Strays.end(),
             std::back_inserter(merged), before);
  merged.erase(std::unique(merged.begin(), merged.end(),
                           [&](const Stray& a, const Stray& b) {
                             return !before(a, b) && !before(b, a);
                           }),
               merged.end());
  Strays = std::move(merged);
}

// After this many refusals the rest of a text is left unchecked.
constexpr int kMostRefusals = 50;

// A warning that follows from a mend: the machine lacks what a mend
// dropped (its Initial item), or the warning is about a name a mend put
// aside (a state no transition enters once the transitions that named it
// were blanked out).
bool FollowsFromMends(const Finding& finding, bool initialDropped,
                      const std::set<std::string>& putAside) {
  if (finding.severity == Severity::kError) return false;
  if (initialDropped && finding.kind == FindingKind::kNoInitial) return true;
  const size_t open = finding.text.find('\'');
  const size_t close = finding.text.find('\'', open + 1);
  return close != std::string::npos &&
         putAside.count(finding.text.substr(open + 1, close - open - 1)) != 0;
}

// The finding as the user's text has it: a name that a mend made up is
// told as the text it stands in for.
void RestoreMadeUp(const std::map<std::string, std::string>& madeUp,
                   Finding& finding) {
  const auto restore = [&madeUp](std::string& text) {
    for (const auto& [name, word] : madeUp)
      for (size_t at = text.find(QuotedText(name)); at != std::string::npos;
           at = text.find(QuotedText(name), at + word.size() + 2))
        text.replace(at, name.size() + 2, QuotedText(word));
  };
  restore(finding.text);
  for (FindingNote& note : finding.notes) restore(note.text);
}

// Each refusal of the text in turn, told in the user's terms, the text
// mended after each (the construct refused blanked out, or replaced with
// bytes of its length) and read again, until the reader accepts it: then
// the findings of its model. The first run is fsmgen's own, untouched;
// only the checker's later runs read mended text, so that fsmgen's parse,
// model and messages stay what they are. A refusal that only follows from
// an earlier mend (about a name it put aside, a syntax error right after a
// token it blanked) is not reported.
void FindingsOfRefusals(std::string text, Refusal refusal,
                        std::vector<Finding>& findings) {
  size_t lastRead = MatchBegin();
  RepairedText repaired(std::move(text));
  std::set<std::string> putAside, quietNames;
  std::map<std::string, std::string> madeUp;
  bool initialDropped = false;
  size_t quietBefore = 0;
  for (int refusals = 1;; ++refusals) {
    const int changes = repaired.Changes();
    Explanation explanation =
        refusal.kind == Refusal::kSyntaxError
            ? ExplainSyntaxError(refusal, repaired, quietBefore)
            : ExplainModelRefusal(refusal, repaired, lastRead, putAside);
    if (explanation.noteFsmgen)
      explanation.finding.notes.push_back(FsmgenNote(
          explanation.finding.pos, refusal, /*printed=*/refusals == 1));
    RestoreMadeUp(madeUp, explanation.finding);
    if (!explanation.cascade)
      findings.push_back(std::move(explanation.finding));
    // A mend that changed nothing would meet the same refusal again.
    if (!explanation.repaired || repaired.Changes() == changes) return;
    if (refusals == kMostRefusals) {
      Finding finding{findings.back().pos,
                      Severity::kError,
                      "too many errors: the rest of the text is not checked",
                      {}};
      finding.kind = FindingKind::kTooManyErrors;
      findings.push_back(std::move(finding));
      return;
    }
    putAside.insert(explanation.putAside.begin(), explanation.putAside.end());
    madeUp.insert(explanation.madeUp.begin(), explanation.madeUp.end());
    quietNames.insert(explanation.quietNames.begin(),
                      explanation.quietNames.end());
    initialDropped = initialDropped || explanation.initialDropped;
    quietBefore = explanation.quietBefore;
    FILE* in = OpenText(repaired.Text());
    refusal = Refusal();
    // The stray characters of every run: those after a refusal are read
    // only by a later one (a mend makes none, it blanks or puts tokens).
    std::vector<Stray> earlier = std::move(Strays);
    const int status = ReadQuietly(in, refusal);
    MergeStrays(std::move(earlier));
    lastRead = MatchBegin();
    std::fclose(in);
    if (status == 2) {
      findings.push_back(RefusalFinding(refusal));
      return;
    }
    if (status == 0) {
      std::vector<Finding> model;
      CheckModel(model);
      for (Finding& finding : model)
        if (!FollowsFromMends(finding, initialDropped, putAside) &&
            !FollowsFromMends(finding, false, quietNames)) {
          RestoreMadeUp(madeUp, finding);
          findings.push_back(std::move(finding));
        }
      return;
    }
  }
}

// The findings once the reader has run over text: those of the model it
// accepted, or of its refusals, beside those of the stray characters.
std::vector<Finding> FindingsOfRun(int status, const Refusal& refusal,
                                   std::string_view text) {
  if (status == 0) return FindingsOfReadModel(text);
  std::vector<Finding> findings;
  if (status == 1)
    FindingsOfRefusals(std::string(text), refusal, findings);
  else
    findings.push_back(RefusalFinding(refusal));
  StrayFindings(text, findings);
  Strays.clear();
  SortInTextOrder(findings);
  return findings;
}

// The bytes of the token that begins at offset of text: a name, a version
// line without its line end, or one character.
int TokenLengthAt(std::string_view text, size_t offset) {
  if (offset >= text.size()) return 0;
  size_t end = offset + 1;
  if (IsNameStart(text[offset])) {
    while (end < text.size() && IsNameCharacter(text[end])) ++end;
    const KeywordSpelling* keyword =
        KeywordOf(text.substr(offset, end - offset));
    if (keyword != nullptr && keyword->keyword == Keyword::kVersion)
      end = std::min(text.find('\n', offset), text.size());
  }
  return int(end - offset);
}

// Gives each finding in findings (in text order, of text as the scanner
// read it) the length of the token at its place, where it has none yet.
void MeasureTokens(std::string_view text, std::vector<Finding>& findings) {
  size_t lineStart = 0;  // of line `line` in text
  int line = 1;
  for (Finding& finding : findings) {
    if (finding.length != 0 || finding.pos.line < line) continue;
    for (; line < finding.pos.line && lineStart <= text.size(); ++line)
      lineStart = std::min(text.find('\n', lineStart), text.size()) + 1;
    if (lineStart > text.size()) return;
    finding.length =
        TokenLengthAt(text, lineStart + size_t(finding.pos.column) - 1);
  }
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
  std::vector<Finding> findings = FindingsOfRun(status, refusal, text);
  MeasureTokens(text, findings);
  return findings;
}

bool CheckDescriptionFile(FILE* in, std::vector<Finding>& findings,
                          std::string* read) {
  Refusal refusal;
  const int status = ReadQuietly(in, refusal);
  if (std::ferror(in)) return false;
  // Only the findings need the text, and most descriptions have none: it
  // is read again, whole, for those that do (stray characters and refusals
  // before the findings are made, the places of the others after, when
  // asked for).
  std::string all, scanned;
  bool again = false;
  const auto readAgain = [&] {
    again = true;
    std::rewind(in);
    if (!ReadAll(in, all)) return false;
    if (!IsScannedText(all)) scanned = ScannedText(all);
    return true;
  };
  const auto text = [&]() -> std::string_view {
    return scanned.empty() ? all : scanned;
  };
  if ((!Strays.empty() || status == 1) && !readAgain()) return false;
  findings = FindingsOfRun(status, refusal, text());
  if (findings.empty()) return true;
  if (!again && read != nullptr && !readAgain()) return false;
  if (again) MeasureTokens(text(), findings);
  if (read != nullptr) *read = std::move(all);
  return true;
}
