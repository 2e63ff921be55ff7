// A syntax error told as the grammar sees it: what it expected where the
// error stands and what it found there, with a note at the cause when one
// is likely (a version line that took a '{', a Header item's path), and the
// smallest mend of the text after which the grammar reads on.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "base/input_file.h"
#include "check/explanation.h"
#include "reader/grammar.hh"
#include "reader/keywords.h"
#include "reader/reader.h"
#include "reader/scanner.h"
#include "reader/syntax.h"
#include "reader/token_stream.h"

namespace {

// The first word of a token's text, shortened for a message.
std::string Shown(std::string_view text) {
  const size_t word = std::min(text.find_first_of(" \t\n"), text.size());
  if (word <= 24) return std::string(text.substr(0, word));
  return std::string(text.substr(0, 24)) + "...";
}

// The name characters that begin text: the word a version line begins
// with.
std::string Word(std::string_view text) {
  size_t end = 0;
  while (end < text.size() && IsNameCharacter(text[end])) ++end;
  return std::string(text.substr(0, end));
}

class SyntaxError {
 public:
  SyntaxError(const Refusal& refusal, RepairedText& text, size_t quietBefore)
      : refusal_(refusal), text_(text), quietBefore_(quietBefore) {}

  Explanation Explain() {
    const TokenStream& stream = text_.Parsed();
    if (stream.status != 1) {
      // The grammar alone takes the text: nothing to tell beyond fsmgen's
      // message. (Not met: fsmgen reads the same tokens.)
      Explanation unexplained;
      unexplained.finding = {{refusal_.line, refusal_.column},
                             Severity::kError,
                             refusal_.message,
                             {}};
      unexplained.finding.kind = FindingKind::kSyntaxError;
      return unexplained;
    }
    tokens_ = stream.tokens;
    expected_ = stream.expected;
    std::sort(expected_.begin(), expected_.end());
    atEnd_ = stream.endRead;
    found_ = atEnd_ ? tokens_.size() : tokens_.size() - 1;
    foundAt_ = atEnd_ ? text_.Text().size() : tokens_[found_].begin;
    explanation_.cascade = foundAt_ < quietBefore_;
    explanation_.finding.pos = text_.PosAt(foundAt_);
    explanation_.finding.severity = Severity::kError;
    explanation_.finding.text = Message();
    explanation_.finding.kind = KeywordWhereNameBelongs()
                                    ? FindingKind::kKeywordAsName
                                    : FindingKind::kSyntaxError;
    NoteSwallowingVersionLine();
    NoteHeaderItemTrap();
    Mend();
    explanation_.noteFsmgen = true;
    return std::move(explanation_);
  }

 private:
  bool Expects(int code) const {
    return std::binary_search(expected_.begin(), expected_.end(), code);
  }
  // A keyword, or a word that began a version line, where a name belongs.
  bool KeywordWhereNameBelongs() const {
    if (atEnd_ || !Expects(NAME)) return false;
    const int code = tokens_[found_].code;
    return IsKeywordToken(code) || code == VERSION;
  }
  const TextToken* Previous() const {
    return found_ == 0 ? nullptr : &tokens_[found_ - 1];
  }
  int PreviousCode() const {
    return Previous() == nullptr ? 0 : Previous()->code;
  }
  std::string PreviousText() const {
    return Previous() == nullptr ? std::string()
                                 : Shown(text_.TokenText(*Previous()));
  }

  std::string Found() const {
    if (atEnd_) return "the end of the text";
    const TextToken& token = tokens_[found_];
    const std::string shown = QuotedText(Shown(text_.TokenText(token)));
    if (IsKeywordToken(token.code)) return "the keyword " + shown;
    if (token.code == VERSION) return "the version line " + shown;
    return shown;
  }

  // What a name stands for where the grammar expects one.
  std::string NameRole() const {
    switch (PreviousCode()) {
      case FSMNAME:
        return "the machine's name";
      case CONTEXT:
        return "the context class's name";
      case INITIAL:
        return "the initial state's name";
      case HEADER:
        return "a header's name";
      case '(':
        return "a superstate's name";
      case ':':
        return "a superstate's name";
      case '<':
        return "an entry action";
      case '>':
        return "an exit action";
      default:
        break;
    }
    if (Expects('*') && !Expects('}')) {
      if (Expects('{') || Expects('<')) return "a transition";
      return "a target state";
    }
    if (Expects('{') && !Expects('(')) return "an action";
    if (Expects('(')) return "a state";
    if (Expects('*')) return "a transition";
    return "an action";
  }

  // What the name where the grammar expects one would name: the
  // machine, a state, an event, an action...
  std::string Named() const {
    static const std::pair<const char*, const char*> kNamed[] = {
        {"the machine's name", "the machine"},
        {"the context class's name", "the context class"},
        {"the initial state's name", "the initial state"},
        {"a header's name", "a header"},
        {"a superstate's name", "a superstate"},
        {"a transition", "an event"}};
    const std::string role = NameRole();
    for (const auto& [as, named] : kNamed)
      if (role == as) return named;
    return role;
  }

  // The expected tokens in words: the grammar's own list, named as a user
  // would name them.
  std::string ExpectedWords() const {
    std::vector<std::string> words;
    if (Expects(FSMNAME)) words.push_back("a header item");
    if (Expects(NAME)) words.push_back(NameRole());
    const std::string role = Expects(NAME) ? NameRole() : "";
    for (int code : expected_) {
      if (code == NAME || IsKeywordToken(code) || code == VERSION) continue;
      if (code == 0) {
        words.push_back("the end of the text");
        continue;
      }
      // A '*' is a transition, or a target, where a name is one too; a
      // '(' begins a state where a name does.
      if (code == '*' && (role == "a transition" || role == "a target state"))
        continue;
      if (code == '(' && role == "a state") continue;
      words.push_back(code == '*' && role == "a target state"
                          ? "'*'"
                          : QuotedText(std::string(1, char(code))));
    }
    if (role == "a target state") words.insert(words.begin() + 1, "'*'");
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
      if (i > 0) joined += i + 1 == words.size() ? " or " : ", ";
      joined += words[i];
    }
    return joined;
  }

  // The header item keyword before the name the error follows, or 0.
  int HeaderItemBefore() const {
    if (found_ < 2 || PreviousCode() != NAME) return 0;
    const int code = tokens_[found_ - 2].code;
    return IsKeywordToken(code) ? code : 0;
  }

  // The header item whose name the error follows, in words.
  std::string AfterHeaderItem(int item) const {
    const std::string shown = QuotedText(PreviousText());
    switch (item) {
      case FSMNAME:
        return " after the machine name " + shown;
      case CONTEXT:
        return " after the context name " + shown;
      case INITIAL:
        return " after the initial state " + shown;
      default:
        return " after the Header item " + shown;
    }
  }

  // The README's traps: a path as a Header item, a class in a namespace
  // as the context.
  void NoteHeaderItemTrap() {
    const int item = HeaderItemBefore();
    const SourcePos at =
        text_.PosAt(Previous() != nullptr ? Previous()->begin : 0);
    const std::string_view between =
        std::string_view(text_.Text())
            .substr(Previous() == nullptr ? 0 : Previous()->end,
                    Previous() == nullptr ? 0 : foundAt_ - Previous()->end);
    if (item == HEADER && between.find('/') == std::string::npos &&
        between.find_first_not_of(" \t\n") != std::string::npos)
      explanation_.finding.notes.push_back(
          {at,
           "a Header item's name holds only letters, digits, '.' and '_': "
           "give the file such a name"});
    if (item == HEADER && between.find('/') != std::string::npos)
      explanation_.finding.notes.push_back(
          {at,
           "a Header item names a file, not a path: name the file alone and "
           "give its folder to the build (fsmgen_generate's "
           "INCLUDE_DIRECTORIES)"});
    if (item == CONTEXT && text_.Text().compare(foundAt_, 2, "::") == 0)
      explanation_.finding.notes.push_back(
          {at,
           "the context is a class of the global namespace: derive one "
           "from the class in its namespace and name that"});
  }

  std::string After() const {
    if (Previous() == nullptr) return "";
    const int code = PreviousCode();
    if (const int item = HeaderItemBefore()) return AfterHeaderItem(item);
    if (IsKeywordToken(code)) return "";  // the role names the keyword
    if (code == VERSION) return " after the version line";
    const std::string shown = QuotedText(PreviousText());
    if (code == NAME && NameRole() == "a target state")
      return " after event " + shown;
    if (code == NAME && NameRole() == "an action" && Expects('{'))
      return " after target " + shown;
    if (code == '(' || code == ':' || code == '<' || code == '>' ||
        code == '{' || code == '}')
      return "";
    return " after " + shown;
  }

  std::string Message() {
    if (!atEnd_) {
      const TextToken& token = tokens_[found_];
      const std::string shown = QuotedText(Shown(text_.TokenText(token)));
      if (IsKeywordToken(token.code) && Expects(NAME))
        return shown + " is a keyword; " + Named() + " cannot be named so";
      if (token.code == VERSION && Expects(NAME))
        return QuotedText(Word(text_.TokenText(token))) +
               " begins with 'version', so the rest of its line is read as "
               "a version line; " +
               Named() + " cannot be named so";
    }
    if (expected_.size() == 1 && expected_[0] == 0)
      return "expected the end of the text after the closing '}' of the "
             "state list, found " +
             Found();
    return "expected " + ExpectedWords() + After() + ", found " + Found();
  }

  // A version line before the error that took a '{' of the text with it.
  void NoteSwallowingVersionLine() {
    for (size_t i = 0; i < found_; ++i) {
      const std::string_view line = text_.TokenText(tokens_[i]);
      if (tokens_[i].code != VERSION || line.find('{') == std::string::npos)
        continue;
      explanation_.finding.notes.push_back(
          {text_.PosAt(tokens_[i].begin),
           "the version line takes the rest of its line, its '{' with it"});
      swallowing_ = &tokens_[i];
    }
  }

  // Whether the mended text reads further than the text did.
  bool Helps(const std::string& mended) const {
    return SyntaxErrorOffset(mended) > foundAt_ + 1;
  }

  void Mend() {
    explanation_.repaired = MendName() || MendVersionLine() ||
                            MendTextAfterEnd() || MendTransition() ||
                            MendByBlanking();
  }

  // A keyword, or a word that began a version line, where a name belongs:
  // a made-up name of the same length in its place.
  bool MendName() {
    if (!KeywordWhereNameBelongs()) return false;
    const TextToken& token = tokens_[found_];
    const std::string word = Word(text_.TokenText(token));
    // Its letters after the first spell the offset, so that no two mends
    // make up the same name (a keyword is at least six letters long).
    std::string madeUp(word.size(), 'x');
    madeUp[0] = 'X';
    size_t offset = token.begin;
    for (size_t i = 1; i < madeUp.size() && offset != 0; ++i, offset /= 26)
      madeUp[i] = char('a' + offset % 26);
    text_.Overwrite(token.begin, madeUp);
    explanation_.putAside.insert(madeUp);
    explanation_.madeUp[madeUp] = word;
    return true;
  }

  bool MendVersionLine() {
    if (swallowing_ == nullptr) return false;
    const size_t brace =
        swallowing_->begin + text_.TokenText(*swallowing_).find('{');
    text_.Blank(swallowing_->begin, brace);
    return true;
  }

  bool MendTextAfterEnd() {
    if (atEnd_ || expected_.size() != 1 || expected_[0] != 0) return false;
    text_.Blank(foundAt_, text_.Text().size());
    return true;
  }

  // A transition left unfinished: its tokens from its event on blanked
  // out (with the block the error stands on, when it is a '{').
  bool MendTransition() {
    size_t event;
    if (NameRole() == "a target state" && found_ >= 1)
      event = found_ - 1;
    else if (NameRole() == "an action" && Expects('{') && found_ >= 2)
      event = found_ - 2;
    else
      return false;
    if (tokens_[event].code != NAME) return false;
    size_t end = foundAt_;
    if (!atEnd_ && tokens_[found_].code == '{') {
      int depth = 0;
      const std::vector<TextToken>& all = text_.Tokens();
      for (size_t i = text_.TokenAt(foundAt_); i < all.size(); ++i) {
        depth += all[i].code == '{' ? 1 : all[i].code == '}' ? -1 : 0;
        if (depth == 0) {
          end = all[i].end;
          break;
        }
      }
    }
    std::string mended = text_.Text();
    for (size_t i = tokens_[event].begin; i < end; ++i)
      if (mended[i] != '\n') mended[i] = ' ';
    if (!Helps(mended)) return false;
    PutAside(tokens_[event].begin, end);
    text_.Blank(tokens_[event].begin, end);
    return true;
  }

  // The names in [begin, end) of the text, which a mend blanks out.
  void PutAside(size_t begin, size_t end) {
    const std::vector<TextToken>& all = text_.Tokens();
    for (size_t i = text_.TokenAt(begin); i < all.size() && all[i].end <= end;
         ++i)
      if (all[i].code == NAME)
        explanation_.putAside.insert(std::string(text_.TokenText(all[i])));
  }

  bool MendByBlanking() {
    if (atEnd_) return false;
    const TextToken& token = tokens_[found_];
    std::string mended = text_.Text();
    for (size_t i = token.begin; i < token.end; ++i)
      if (mended[i] != '\n') mended[i] = ' ';
    if (SyntaxErrorOffset(mended) <= token.begin) return false;
    PutAside(token.begin, token.end);
    text_.Blank(token.begin, token.end);
    const std::vector<TextToken>& all = text_.Tokens();
    const size_t next = text_.TokenAt(token.end);
    explanation_.quietBefore =
        next + 3 < all.size() ? all[next + 3].begin : text_.Text().size() + 1;
    return true;
  }

  const Refusal& refusal_;
  RepairedText& text_;
  const size_t quietBefore_;
  Explanation explanation_;
  std::vector<TextToken> tokens_;  // read up to the error, which is last
  std::vector<int> expected_;      // sorted
  bool atEnd_ = false;             // the error stands at the end of input
  size_t found_ = 0;               // the index of the token found
  size_t foundAt_ = 0;             // its offset
  const TextToken* swallowing_ = nullptr;
};

}  // namespace

namespace {

// The last token the grammar alone read, as SyntaxErrorOffset follows it.
size_t LastTokenBegin = 0;
bool EndRead = false;

void NoteToken(int code) {
  if (code == 0)
    EndRead = true;
  else
    LastTokenBegin = MatchBegin();
}

}  // namespace

size_t SyntaxErrorOffset(const std::string& text) {
  // The grammar's run alone, no token kept: only where it stopped.
  LastTokenBegin = 0;
  EndRead = false;
  FILE* in = OpenText(text);
  RunSettings settings;
  settings.messages = settings.errors = nullptr;
  const int status = RunSyntax(in, settings, true, NoteToken);
  std::fclose(in);
  if (status == 0) return text.size() + 1;
  if (status != 1 || EndRead) return text.size();
  return LastTokenBegin;
}

Explanation ExplainSyntaxError(const Refusal& refusal, RepairedText& text,
                               size_t quietBefore) {
  return SyntaxError(refusal, text, quietBefore).Explain();
}
