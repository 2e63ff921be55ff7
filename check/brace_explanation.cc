// A brace missing or one too many, told once at its cause. The grammar
// meets such a mistake only later (the next state's head read as one more
// transition, the states after an early '}' read past the end of the
// state list); the text's indentation says where the block was meant to
// end or begin. Each guess is made only where a mend at that place lets
// the grammar read on past the line where it stopped; where none does,
// nothing is told here and the error is explained as the grammar sees it.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "check/explanation.h"
#include "reader/grammar.hh"
#include "reader/token_stream.h"

namespace {

// How many bytes past the token the grammar stopped at the lines are read.
constexpr size_t kReadOn = 1 << 16;

// A line of the text that holds tokens: the first and the last of them,
// the column of the first, and how many more '{' than '}' it holds.
struct TextLine {
  uint32_t first = 0, last = 0;
  int column = 0, balance = 0;
};

class BraceMistake {
 public:
  BraceMistake(RepairedText& text, const TokenStream& parse)
      : text_(text), tokens_(text.Tokens()) {
    // The lines, from the line ends between the tokens.
    const std::string& all = text_.Text();
    size_t lineStart = 0, scanned = 0;
    bool newLine = true;
    // Lines past the one the grammar stopped on matter only as far as a
    // block read on from there.
    const size_t until =
        parse.endRead || parse.tokens.empty()
            ? all.size()
            : std::min(all.size(), size_t(parse.tokens.back().begin) + kReadOn);
    for (size_t i = 0; i < tokens_.size() && tokens_[i].begin < until; ++i) {
      const size_t begin = tokens_[i].begin;
      for (size_t end = all.find('\n', scanned); end < begin;
           end = all.find('\n', end + 1)) {
        lineStart = end + 1;
        newLine = true;
      }
      scanned = begin;
      if (newLine)
        lines_.push_back(
            {uint32_t(i), uint32_t(i), int(begin - lineStart) + 1, 0});
      newLine = false;
      lines_.back().last = uint32_t(i);
      lines_.back().balance += Is(i, '{') ? 1 : Is(i, '}') ? -1 : 0;
    }
    atEnd_ = parse.endRead;
    err_ = atEnd_ || parse.tokens.empty()
               ? tokens_.size()
               : text_.TokenAt(parse.tokens.back().begin);
    afterEnd_ = !atEnd_ && parse.expected.size() == 1 && parse.expected[0] == 0;
    // After an early close the mistake stands before the '}' that closed
    // the state list; otherwise before the token the grammar stopped at.
    stop_ = afterEnd_ && err_ > 0 ? err_ - 1 : err_;
    expectsBrace_ = false;
    for (int code : parse.expected) expectsBrace_ |= code == '{';
    Pair();
  }

  // Whether the grammar stopped right after a '}' that closed the state
  // list, and that '}' begins at or before offset.
  bool ClosedEarlyBy(size_t offset) const {
    return afterEnd_ && err_ > 0 && tokens_[err_ - 1].begin <= offset;
  }

  // The '{' a missing '}' was told for, when one was.
  std::pair<int, int> Unclosed() const {
    return {unclosed_.line, unclosed_.column};
  }

  // Where the innermost '{' still open at the stop begins, if one is.
  bool LeftOpen(SourcePos& at) const {
    if (open_.empty()) return false;
    at = PosOf(open_.back());
    return true;
  }

  bool Explain(Explanation& out) {
    out_ = &out;
    return (!afterEnd_ && MissingClose()) || MissingOpen() || ExtraClose() ||
           (!afterEnd_ && MissingListOpen());
  }

 private:
  bool Is(size_t i, int code) const {
    return i < tokens_.size() && tokens_[i].code == code;
  }
  SourcePos PosOf(size_t i) const {
    return i < tokens_.size() ? text_.PosAt(tokens_[i].begin)
                              : text_.PosAt(text_.Text().size());
  }
  std::string Quoted(size_t i) const {
    return QuotedText(text_.TokenText(tokens_[i]));
  }
  // The line the mistake shows on: of the token the grammar stopped at
  // (after an early close, of the token after the '}').
  size_t StopLine() const {
    return err_ < tokens_.size() ? LineOf(err_) : lines_.size() - 1;
  }
  // The offset past which a mended text must read: the end of the line
  // the grammar stopped on, or the whole text.
  size_t Beyond() const {
    if (err_ >= tokens_.size()) return text_.Text().size();
    return text_.LineEnd(tokens_[err_].begin);
  }
  // Whether the mended text (one byte longer when grown) reads past the
  // line the grammar stopped on: to its end when it stopped at the end.
  bool Reads(const std::string& mended, bool grown) const {
    const size_t offset = SyntaxErrorOffset(mended);
    if (atEnd_) return offset == mended.size() + 1;
    return offset > Beyond() + (grown ? 2 : 1);
  }

  // The '{' still open at the stop as the grammar reads the braces.
  void Pair() {
    for (size_t i = 0; i < err_ && i < tokens_.size(); ++i) {
      if (Is(i, '{')) open_.push_back(i);
      if (Is(i, '}') && !open_.empty()) open_.pop_back();
    }
    if (afterEnd_) open_.clear();
  }
  // The '{' that the '}' at i closes as the grammar reads the braces, or
  // none.
  size_t PairOf(size_t i) const {
    if (i >= err_) return tokens_.size();
    int depth = 0;
    for (size_t j = i; j-- > 0;) {
      if (Is(j, '}')) ++depth;
      if (Is(j, '{') && depth-- == 0) return j;
    }
    return tokens_.size();
  }
  // The line of the token at i.
  size_t LineOf(size_t i) const {
    return size_t(std::upper_bound(lines_.begin(), lines_.end(), i,
                                   [](size_t at, const TextLine& line) {
                                     return at < line.first;
                                   }) -
                  lines_.begin()) -
           1;
  }

  // What the '{' at i opens, in words: "the state list", "state 'A'",
  // "the transition's actions".
  std::string Owner(size_t i) const {
    size_t depth = 0;
    for (size_t j = 0; j < i; ++j) {
      if (Is(j, '{')) ++depth;
      if (Is(j, '}') && depth > 0) --depth;
    }
    if (depth == 0) return "the state list";
    if (depth > 1 || i == 0) return "the transition's actions";
    size_t name = i - 1;
    while (name >= 2 && Is(name, NAME) &&
           (Is(name - 1, '<') || Is(name - 1, '>')))
      name -= 2;
    if (Is(name, ')'))
      --name;
    else if (name > 0 && Is(name - 1, ':'))
      name -= 2;
    if (!Is(name, NAME)) return "a state";
    return (Is(name - 1, '(') ? "superstate " : "state ") + Quoted(name);
  }

  bool HoldsBrace(size_t li) const {
    for (size_t i = lines_[li].first; i <= lines_[li].last; ++i)
      if (Is(i, '{') || Is(i, '}')) return true;
    return false;
  }
  // The last line of the head that begins on line li with no brace: the
  // lines of its entry and exit actions that follow, when they hold none
  // either. lines_.size() when li begins no such head.
  size_t HeadEnd(size_t li) const {
    if ((!Is(lines_[li].first, NAME) && !Is(lines_[li].first, '(')) ||
        HoldsBrace(li))
      return lines_.size();
    while (li + 1 < lines_.size() &&
           (Is(lines_[li + 1].first, '<') || Is(lines_[li + 1].first, '>')) &&
           !HoldsBrace(li + 1))
      ++li;
    return li;
  }
  // Whether line li begins a head whose '{' is missing: a head with no
  // brace whose next line is indented deeper than it.
  bool IsBareHead(size_t li) const {
    const size_t end = HeadEnd(li);
    return end + 1 < lines_.size() &&
           lines_[end + 1].column > lines_[li].column;
  }
  // Whether line li ends such a head.
  bool EndsBareHead(size_t li) const {
    size_t start = li;
    while (start > 0 &&
           (Is(lines_[start].first, '<') || Is(lines_[start].first, '>')))
      --start;
    return HeadEnd(start) == li && IsBareHead(start);
  }

  Finding& Told(size_t at, FindingKind kind, std::string text) {
    out_->finding = {PosOf(at), Severity::kError, std::move(text), {}};
    out_->finding.kind = kind;
    out_->repaired = true;
    out_->noteFsmgen = true;
    return out_->finding;
  }
  void Note(size_t at, std::string text) {
    out_->finding.notes.push_back({PosOf(at), std::move(text)});
  }

  // A '}' missing: the first line after the innermost '{' left open that
  // is indented no deeper than the line of that '{' would have followed
  // it. The '}' goes at the end of the line before.
  bool MissingClose() {
    if (open_.empty()) return false;
    const size_t open = open_.back();
    const int column = lines_[LineOf(open)].column;
    size_t li = LineOf(open) + 1;
    while (li < lines_.size() && lines_[li].first <= err_ &&
           lines_[li].column > column)
      ++li;
    const bool found = li < lines_.size() && lines_[li].first <= err_;
    if (!found && !atEnd_) return false;
    const size_t before = found ? lines_[li].first - 1 : tokens_.size() - 1;
    const std::string mended = Inserted(text_.Text(), tokens_[before].end, '}');
    if (!Reads(mended, true)) return false;
    // A '}' on that line closes, as the grammar reads it, the '{' after
    // it that it stands for: that one is left open.
    const size_t at = found ? lines_[li].first : tokens_.size();
    const size_t paired = found && Is(at, '}') ? PairOf(at) : tokens_.size();
    const size_t unclosed = paired < tokens_.size() ? paired : open;
    const std::string owner = Owner(unclosed);
    const std::string where = found ? "line " + std::to_string(PosOf(at).line)
                                    : "the end of the text";
    Told(at, FindingKind::kMissingBrace,
         found ? "missing '}' before this line: the '{' of " + owner +
                     " is still open, and this line is indented no deeper "
                     "than the line of that '{'"
               : "missing '}' at the end of the text: the '{' of " + owner +
                     " is still open");
    Note(unclosed, "the '{' of " + owner + " is not closed before " + where);
    unclosed_ = PosOf(unclosed);
    text_.Insert(tokens_[before].end, '}');
    return true;
  }

  // A '{' missing after a state's head: a head with no brace on its line,
  // the lines after it indented deeper up to a '}' that is not.
  bool MissingOpen() {
    const size_t first = open_.empty() ? 0 : LineOf(open_.front()) + 1;
    for (size_t li = StopLine() + 1; li-- > first;) {
      if (!IsBareHead(li)) continue;
      const size_t end = HeadEnd(li);
      size_t close = end + 1;
      while (close < lines_.size() && lines_[close].column > lines_[li].column)
        ++close;
      if (close == lines_.size() || !Is(lines_[close].first, '}')) continue;
      const size_t head = lines_[li].first;
      const std::string mended =
          Inserted(text_.Text(), tokens_[lines_[end].last].end, '{');
      if (!Reads(mended, true)) continue;
      const size_t name = Is(head, '(') ? head + 1 : head;
      const std::string owner =
          (Is(head, '(') ? "superstate " : "state ") + Quoted(name);
      Told(name, FindingKind::kMissingBrace,
           "missing '{' after the head of " + owner +
               ": the lines after it are indented deeper");
      Note(lines_[close].first,
           "this '}' closes " + owner + " by its indentation");
      text_.Insert(tokens_[lines_[end].last].end, '{');
      return true;
    }
    return false;
  }

  // A '}' too many: one that begins a line where the nearest line above
  // it indented no deeper opens no block, or is indented less than it.
  bool ExtraClose() {
    const size_t first = open_.empty() ? 0 : LineOf(open_.front()) + 1;
    for (size_t li = StopLine() + 1; li-- > first;) {
      const size_t brace = lines_[li].first;
      if (!Is(brace, '}') || brace > stop_) continue;
      size_t above = li;
      while (above > 0 && lines_[above - 1].column > lines_[li].column) --above;
      if (above == 0) continue;
      const TextLine& opener = lines_[above - 1];
      if ((opener.balance > 0 || EndsBareHead(above - 1)) &&
          opener.column == lines_[li].column)
        continue;
      std::string mended = text_.Text();
      mended[tokens_[brace].begin] = ' ';
      if (!Reads(mended, false)) continue;
      Told(brace, FindingKind::kExtraBrace,
           "one '}' too many: no line above it at its indentation opens a "
           "block");
      const size_t paired = PairOf(brace);
      if (paired < tokens_.size())
        Note(paired, "fsmgen reads it as the end of " + Owner(paired) +
                         ", opened here");
      text_.Blank(tokens_[brace].begin, tokens_[brace].end);
      return true;
    }
    return false;
  }

  // The '{' of the state list missing: the first line of states follows
  // the header items.
  bool MissingListOpen() {
    // The line is indented deeper than the header item before it.
    if (!expectsBrace_ || err_ == 0 || err_ >= tokens_.size() ||
        lines_[LineOf(err_)].first != err_ ||
        lines_[LineOf(err_)].column <= lines_[LineOf(err_ - 1)].column)
      return false;
    // A version line that took the '{' is told as such.
    for (size_t i = 0; i < err_; ++i)
      if (Is(i, '{') ||
          (Is(i, VERSION) &&
           text_.TokenText(tokens_[i]).find('{') != std::string::npos))
        return false;
    // Where the '{' goes: behind the header items' last token, or in the
    // blank before the line's first when a version line ends there.
    size_t where = tokens_[err_ - 1].end;
    const bool grown = !Is(err_ - 1, VERSION);
    if (!grown) {
      where = tokens_[err_].begin - 1;
      if (PosOf(err_).column == 1 || text_.Text()[where] != ' ') return false;
    }
    std::string mended =
        grown ? Inserted(text_.Text(), where, '{') : text_.Text();
    if (!grown) mended[where] = '{';
    if (!Reads(mended, grown)) return false;
    Told(err_, FindingKind::kMissingBrace,
         "missing '{' before this line: the state list begins with '{'");
    for (size_t i = tokens_.size(); i-- > err_;)
      if (Is(i, '}')) {
        Note(i, "this '}' closes the state list");
        break;
      }
    if (grown)
      text_.Insert(where, '{');
    else
      text_.Overwrite(where, "{");
    return true;
  }

  RepairedText& text_;
  const std::vector<TextToken>& tokens_;  // of the whole text
  std::vector<TextLine> lines_;
  bool atEnd_ = false;     // the grammar stopped at the end of the text
  bool afterEnd_ = false;  // it stopped after the state list's '}'
  bool expectsBrace_ = false;
  size_t err_ = 0;            // the token it stopped at
  size_t stop_ = 0;           // the last token that may hold the mistake
  std::vector<size_t> open_;  // the '{' open at the stop
  Explanation* out_ = nullptr;
  SourcePos unclosed_;  // the '{' a missing '}' was told for, if one was
};

// Whether a '}' at or before offset closes the state list with tokens
// after it: the scanner's tokens alone tell, before the grammar is asked.
bool ClosesListEarly(RepairedText& text, size_t offset) {
  const std::vector<TextToken>& tokens = text.Tokens();
  int depth = 0;
  for (size_t i = 0; i < tokens.size() && tokens[i].begin <= offset; ++i) {
    if (tokens[i].code == '{') ++depth;
    if (tokens[i].code == '}' && --depth == 0) return i + 1 < tokens.size();
  }
  return false;
}

}  // namespace

bool ExplainBraces(const Refusal& refusal, RepairedText& text, size_t lastRead,
                   size_t quietBefore, std::set<std::pair<int, int>>& leftOpen,
                   Explanation& explanation) {
  if (refusal.kind != Refusal::kSyntaxError && !ClosesListEarly(text, lastRead))
    return false;
  const TokenStream& parse = text.Parsed();
  if (parse.status != 1) return false;
  BraceMistake mistake(text, parse);
  // A refusal of the model is one of a brace only when the run refused
  // at a '}' that closed the state list early.
  if (refusal.kind != Refusal::kSyntaxError && !mistake.ClosedEarlyBy(lastRead))
    return false;
  if (!mistake.Explain(explanation)) {
    // The error is told as the grammar sees it, and a mend made on a guess:
    // the '{' open there, told as missing its '}' later, was told already.
    SourcePos open;
    if (refusal.kind == Refusal::kSyntaxError && mistake.LeftOpen(open))
      leftOpen.insert({open.line, open.column});
    return false;
  }
  explanation.cascade = text.OffsetOf(explanation.finding.pos) < quietBefore ||
                        leftOpen.count(mistake.Unclosed()) != 0;
  return true;
}
