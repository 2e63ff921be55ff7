#include "check/description_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/input_file.h"
#include "base/line_table.h"
#include "base/run.h"
#include "base/utf8.h"
#include "check/explanation.h"
#include "check/lexical_mistakes.h"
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

// The text the findings are made of, as the scanner read it, and the
// table of its lines, made the first time a place is looked up (most
// texts have no finding).
class FoundText {
 public:
  explicit FoundText(std::string_view text) : text_(text) {}

  std::string_view Text() const { return text_; }
  // The offset of a place (its line's start and its column, unclamped,
  // the end of the text for a line past the last).
  size_t OffsetOf(SourcePos pos) {
    if (!lines_) lines_.emplace(text_);
    if (pos.line < 1 || pos.line > lines_->LineCount()) return text_.size();
    return lines_->LineStart(pos.line - 1) + size_t(pos.column) - 1;
  }

 private:
  std::string_view text_;
  std::optional<LineTable> lines_;
};

// One warning for each run of adjacent stray characters but those that
// told covers; found is the description as the scanner read it, so that a
// stray's line and column find its neighbours.
void StrayFindings(FoundText& found, std::vector<Finding>& findings,
                   const LexicalMistakes& told = {}) {
  const std::string_view text = found.Text();
  size_t i = 0;
  while (i < Strays.size()) {
    const SourcePos pos = Strays[i].pos;
    const size_t start = found.OffsetOf(pos);
    size_t end = start + 1;
    if (told.Told(start)) {
      ++i;
      continue;
    }
    for (++i; i < Strays.size() && Strays[i].pos.line == pos.line &&
              found.OffsetOf(Strays[i].pos) == end && !told.Told(end);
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

// Whether a block comment of the last run closed at a '*/' before its
// last: text after that '*/' is hidden in it.
bool CommentHidesText = false;

void RecordBlockComment(const char* text, size_t length) {
  const std::string_view inside(text + 2, length - 4);
  if (inside.find("*/") != std::string_view::npos) CommentHidesText = true;
}

// The findings of the accepted model and of the recorded stray characters
// in text (as ScannedText gives it), in text order.
std::vector<Finding> FindingsOfReadModel(FoundText& found) {
  std::vector<Finding> findings;
  StrayFindings(found, findings);
  Strays.clear();
  CheckModel(findings);
  SortInTextOrder(findings);
  return findings;
}

// Runs the reader over in with nothing printed and the stray characters
// recorded; fsmgen's status for the description.
int ReadQuietly(FILE* in, Refusal& refusal) {
  Strays.clear();
  CommentHidesText = false;
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  settings.keepPlaces = true;
  settings.strayRecorder = RecordStray;
  settings.blockCommentRecorder = RecordBlockComment;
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
  const auto replace = [](std::string& text, const std::string& from,
                          const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  // A long name is shown shortened, the made-up one as well.
  const auto restore = [&madeUp, &replace](std::string& text) {
    for (const auto& [name, word] : madeUp) {
      replace(text, QuotedText(name), QuotedText(word));
      if (ShownWord(name) != name)
        replace(text, QuotedText(ShownWord(name)), QuotedText(ShownWord(word)));
    }
  };
  restore(finding.text);
  for (FindingNote& note : finding.notes) restore(note.text);
  // A name a mend made up is never offered as a fix.
  finding.fixIts.erase(
      std::remove_if(
          finding.fixIts.begin(), finding.fixIts.end(),
          [&madeUp](const FixIt& fix) { return madeUp.count(fix.text) != 0; }),
      finding.fixIts.end());
}

// Reads the mended text again, its stray characters added to those of
// the runs before (those after a refusal are read only by a later run; a
// mend makes none, it blanks or puts tokens); fsmgen's status for it, with
// the offset of the last token read in lastRead.
int ReadAgain(RepairedText& repaired, Refusal& refusal, size_t& lastRead) {
  FILE* in = OpenText(repaired.Text());
  std::vector<Stray> earlier = std::move(Strays);
  const int status = ReadQuietly(in, refusal);
  MergeStrays(std::move(earlier));
  lastRead = MatchBegin();
  std::fclose(in);
  return status;
}

// The model's findings once the mended text is accepted, but those that
// follow from the mends, told in the user's words.
void ModelFindingsAfterMends(const std::map<std::string, std::string>& madeUp,
                             bool initialDropped,
                             const std::set<std::string>& putAside,
                             const std::set<std::string>& quietNames,
                             std::vector<Finding>& findings) {
  std::vector<Finding> model;
  CheckModel(model);
  for (Finding& finding : model)
    if (!FollowsFromMends(finding, initialDropped, putAside) &&
        !FollowsFromMends(finding, false, quietNames)) {
      RestoreMadeUp(madeUp, finding);
      findings.push_back(std::move(finding));
    }
}

// Each refusal of the text in turn, told in the user's terms, the text
// mended after each (the construct refused blanked out, or replaced with
// bytes of its length, a brace put or taken away) and read again, until
// the reader accepts it: then the findings of its model. The first run is
// fsmgen's own, untouched; only the checker's later runs read mended text,
// so that fsmgen's parse, model and messages stay what they are. A refusal
// that only follows from an earlier mend (about a name it put aside, a
// syntax error right after a token it blanked) is not reported. lastRead
// is the offset of the last token the refused run read; the names a mend
// made up before are in madeUp; printedFirst says whether refusal is the
// one fsmgen prints for the user's text.
void FindingsOfRefusals(RepairedText& repaired, Refusal refusal,
                        size_t lastRead, std::vector<Finding>& findings,
                        std::map<std::string, std::string> madeUp,
                        bool printedFirst) {
  std::set<std::string> putAside, quietNames;
  std::set<std::pair<int, int>> leftOpen;
  std::set<std::string> lexicalNames;
  for (const auto& [name, word] : madeUp) lexicalNames.insert(name);
  bool initialDropped = false;
  size_t quietBefore = 0;
  for (int refusals = 1;; ++refusals) {
    const int changes = repaired.Changes();
    Explanation explanation;
    if (!ExplainBraces(refusal, repaired, lastRead, quietBefore, leftOpen,
                       explanation))
      explanation =
          refusal.kind == Refusal::kSyntaxError
              ? ExplainSyntaxError(refusal, repaired, quietBefore)
              : ExplainModelRefusal(refusal, repaired, lastRead, putAside);
    // A name read whole in place of one with characters outside ASCII is
    // told already: what the model says of it follows from that.
    if (refusal.kind != Refusal::kSyntaxError && !refusal.names.empty() &&
        lexicalNames.count(refusal.names.front()) != 0)
      explanation.cascade = true;
    if (explanation.noteFsmgen)
      explanation.finding.notes.push_back(
          FsmgenNote(explanation.finding.pos, refusal,
                     /*printed=*/refusals == 1 && printedFirst));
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
    refusal = Refusal();
    const int status = ReadAgain(repaired, refusal, lastRead);
    if (status == 2) {
      findings.push_back(RefusalFinding(refusal));
      return;
    }
    if (status == 0) {
      ModelFindingsAfterMends(madeUp, initialDropped, putAside, quietNames,
                              findings);
      return;
    }
  }
}

// The findings of a text that fsmgen refuses (status 1) or that holds
// stray characters, in repaired: first its lexical mistakes, each mended,
// then, on the mended text, the refusals or the model's findings.
void FindingsOfMendedText(int status, const Refusal& refusal,
                          RepairedText& repaired,
                          std::vector<Finding>& findings,
                          LexicalMistakes& lexical) {
  const size_t lastRead = MatchBegin();
  if (MayHoldLexicalMistakes(repaired.Text()))
    lexical = FindLexicalMistakes(repaired);
  if (lexical.findings.empty()) {
    if (status == 1)
      FindingsOfRefusals(repaired, refusal, lastRead, findings, {}, true);
    else
      CheckModel(findings);
    return;
  }
  findings.insert(findings.end(), lexical.findings.begin(),
                  lexical.findings.end());
  Refusal mended;
  size_t mendedRead = 0;
  const int again = ReadAgain(repaired, mended, mendedRead);
  // Where the mended text is refused where fsmgen refuses the user's, the
  // refusal is told as usual; else it follows from the last mistake
  // before it.
  const bool same = status == 1 && again == 1 && mended.kind == refusal.kind &&
                    mended.message == refusal.message;
  if (status == 1 && !same) {
    Finding* cause = &findings[findings.size() - lexical.findings.size()];
    for (size_t i = findings.size() - lexical.findings.size();
         i < findings.size(); ++i)
      if (findings[i].pos.line <= refusal.line || refusal.line == 0)
        cause = &findings[i];
    cause->notes.push_back(FsmgenNote(cause->pos, refusal, true));
  }
  if (again == 2)
    findings.push_back(RefusalFinding(mended));
  else if (again == 0)
    ModelFindingsAfterMends(lexical.madeUp, false, {}, {}, findings);
  else
    FindingsOfRefusals(repaired, mended, mendedRead, findings, lexical.madeUp,
                       same);
}

// The findings once the reader has run over text: those of the model it
// accepted, or of its refusals, beside those of the stray characters.
std::vector<Finding> FindingsOfRun(int status, const Refusal& refusal,
                                   FoundText& found,
                                   bool* modelKept = nullptr) {
  const std::string_view text = found.Text();
  if (status == 0 && !CommentHidesText &&
      (Strays.empty() || !MayHoldLexicalMistakes(text))) {
    if (modelKept != nullptr) *modelKept = true;
    return FindingsOfReadModel(found);
  }
  std::vector<Finding> findings;
  LexicalMistakes lexical;
  if (status == 2) {
    findings.push_back(RefusalFinding(refusal));
  } else {
    RepairedText repaired{std::string(text)};
    FindingsOfMendedText(status, refusal, repaired, findings, lexical);
  }
  StrayFindings(found, findings, lexical);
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

// Gives each finding in findings, and each of its notes, the length of
// the token at its place in found, where it has none yet.
void MeasureTokens(FoundText& found, std::vector<Finding>& findings) {
  const auto measure = [&found](SourcePos pos, int& length) {
    if (length == 0) length = TokenLengthAt(found.Text(), found.OffsetOf(pos));
  };
  for (Finding& finding : findings) {
    measure(finding.pos, finding.length);
    for (FindingNote& note : finding.notes) measure(note.pos, note.length);
  }
}

}  // namespace

std::vector<Finding> CheckDescription(std::string_view input, bool* modelKept) {
  // Most texts are as the scanner reads them: no copy of those.
  const bool scanned = IsScannedText(input);
  const std::string copy = scanned ? std::string() : ScannedText(input);
  const std::string_view text = scanned ? input : std::string_view(copy);
  FILE* in = OpenText(text);
  Refusal refusal;
  const int status = ReadQuietly(in, refusal);
  std::fclose(in);
  if (modelKept != nullptr) *modelKept = false;
  FoundText found(text);
  std::vector<Finding> findings =
      FindingsOfRun(status, refusal, found, modelKept);
  MeasureTokens(found, findings);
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
  if ((!Strays.empty() || status == 1 || CommentHidesText) && !readAgain())
    return false;
  const bool readBefore = again;
  FoundText found(text());
  findings = FindingsOfRun(status, refusal, found);
  if (findings.empty()) return true;
  if (!again && read != nullptr && !readAgain()) return false;
  if (again) {
    // The text read for the findings, or now, for their places alone.
    FoundText measured = readBefore ? std::move(found) : FoundText(text());
    MeasureTokens(measured, findings);
  }
  if (read != nullptr) *read = std::move(all);
  return true;
}
